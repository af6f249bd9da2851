#pragma once

#include <string>
#include <vector>

#include "platform/web_browser.h"

namespace orvane {

// Records the addresses it was asked to open.
class FakeWebBrowser : public WebBrowser {
public:
    bool open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }

    std::vector<std::string> opened;
};

}  // namespace orvane
