#include "platform/x11/xdg_web_browser.h"

#include <QProcess>
#include <QString>

namespace orvane {

bool XdgWebBrowser::open(const std::string& address) {
    // The address is one argument of its own: no shell sees it.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(address)});
}

}  // namespace orvane
