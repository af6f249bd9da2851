#pragma once

#include <string>

#include "platform/web_browser.h"

namespace orvane {

// rundll32 with "url.dll,FileProtocolHandler" and the address, from the system folder.
class WindowsWebBrowser : public WebBrowser {
public:
    bool open(const std::string& address) override;

    // The command line started for `address`; empty when the address holds a character
    // that would let it be read as more than one argument (a space, a quote, a control
    // character), which a percent-encoded address never does.
    static std::wstring commandLine(const std::wstring& rundll32, const std::string& address);
};

}  // namespace orvane
