#pragma once

#include <QString>

namespace orvane {

class WebBrowser;

// Opens a web page address in the user's default browser. Only absolute http and https
// addresses with a host are opened; anything else (a file address, a path, another scheme,
// as a downloaded manifest might hold) is refused, since the system's handler would run it.
// False when refused or when the browser could not be started.
bool openInBrowser(WebBrowser& browser, const QString& address);

}  // namespace orvane
