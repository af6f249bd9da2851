#pragma once

#include <string>

namespace orvane {

// The user's default web browser.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    // Starts the system's handler for `address` (an absolute, percent-encoded http or https
    // address) without waiting for it. False when it could not be started.
    virtual bool open(const std::string& address) = 0;
};

}  // namespace orvane
