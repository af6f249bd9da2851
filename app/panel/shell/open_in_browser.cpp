#include "panel/shell/open_in_browser.h"

#include <QUrl>

#include "platform/web_browser.h"

namespace orvane {

bool openInBrowser(WebBrowser& browser, const QString& address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return false;
    // Percent-encoded: no space, quote or control character reaches the handler.
    return browser.open(url.toEncoded(QUrl::FullyEncoded).toStdString());
}

}  // namespace orvane
