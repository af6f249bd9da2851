/*
 * Builds the top-level window for a process kind and places the pill on the screen.
 * createHostWindow returns a hidden window whose native handle already exists, so native
 * attributes can be applied before it is shown. showPill positions the window from its current
 * size, so the size must be set first.
 */
#include "host_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace orvane::runner {

namespace {

constexpr QSize pillSize{196, 28};
constexpr QSize panelSize{440, 640};

QRect availableAreaUnderCursor() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, a panel-sized area at the origin stands in.
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), panelSize);
}

}  // namespace

QWidget* createHostWindow(ProcessKind kind) {
    auto* window = new QWidget;
    window->setObjectName(QString::fromLatin1(windowClassName));
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (kind == ProcessKind::pill) {
        window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setWindowTitle(QString::fromLatin1(pillWindowTitle));
        window->resize(pillSize);
    } else {
        window->setWindowTitle(QString::fromLatin1(panelWindowTitle));
        window->resize(panelSize);
    }
    // Create the native window now, so that a failure shows before anything runs.
    if (window->winId() == 0 || !window->windowHandle()) {
        delete window;
        return nullptr;
    }
    return window;
}

void showPill(QWidget& window) {
    const QRect area = availableAreaUnderCursor();
    const QSize size = window.size();
    // On a 1920 x 1040 area at the origin, the pill lands at x = (1920 - 196) / 2 = 862 and y =
    // 1040 - 28 = 1012.
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + area.height() - size.height());
    window.show();
}

}  // namespace orvane::runner
