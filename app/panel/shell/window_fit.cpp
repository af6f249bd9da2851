#include "panel/shell/window_fit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orvane::windowFit {

Fit fit(QSize wanted, QSize minimum, const QRect& area, const QMargins& frame) {
    const QSize room = area.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
    Fit result;
    result.minimum = minimum.boundedTo(room);
    const QSize size = wanted.expandedTo(result.minimum).boundedTo(room);
    const int x = area.x() + frame.left() + (room.width() - size.width()) / 2;
    const int y = area.y() + frame.top() + (room.height() - size.height()) / 2;
    result.content = QRect(QPoint(x, y), size);
    return result;
}

void apply(QWidget& window, QSize minimum) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.setMinimumSize(minimum);
        return;
    }
    const QSize wanted = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    const Fit fitted = fit(wanted, minimum, screen->availableGeometry());
    window.setMinimumSize(fitted.minimum);
    // Placed by its frame's corner, which is what the window system keeps where it is asked
    // (given the content's corner, some put the frame there and the content lower down).
    window.resize(fitted.content.size());
    window.move(fitted.content.topLeft() - QPoint(assumedFrame.left(), assumedFrame.top()));
}

}  // namespace orvane::windowFit
