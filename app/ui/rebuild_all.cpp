#include "ui/rebuild_all.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace orvane {

void rebuildAll() {
    // Sent, not posted: the texts change before the next paint. A widget passes the event
    // on to the children it has after its own changeEvent, so a screen may replace its
    // children while answering it.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.emplace_back(window);
    for (const auto& window : windows) {
        if (!window || window->windowType() == Qt::Desktop) continue;
        // The window's locale (numbers, dates, the toolkit's own widgets) follows the
        // default one that useLanguage set; its children inherit it.
        window->setLocale(QLocale());
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

}  // namespace orvane
