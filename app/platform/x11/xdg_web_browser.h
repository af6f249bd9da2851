#pragma once

#include "platform/web_browser.h"

namespace orvane {

// The desktop's default opener, xdg-open, started detached.
class XdgWebBrowser : public WebBrowser {
public:
    bool open(const std::string& address) override;
};

}  // namespace orvane
