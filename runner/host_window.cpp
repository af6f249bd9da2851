#include "host_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace orvane::runner {

namespace {

constexpr QSize pillSize{196, 28};
constexpr QSize settingsSize{440, 640};
constexpr QSize settingsMinimumSize{400, 520};

QRect availableAreaUnderCursor() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), settingsSize);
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
        window->setWindowTitle(QString::fromLatin1(settingsWindowTitle));
        window->setMinimumSize(settingsMinimumSize);
        window->resize(settingsSize);
    }
    // Create the native window now, so that a failure shows before anything runs.
    if (window->winId() == 0 || !window->windowHandle()) {
        delete window;
        return nullptr;
    }
    return window;
}

void showHostWindow(QWidget& window, ProcessKind kind) {
    const QRect area = availableAreaUnderCursor();
    const QSize size = window.size();
    const int x = area.x() + (area.width() - size.width()) / 2;
    if (kind == ProcessKind::pill) {
        window.move(x, area.y() + area.height() - size.height());
    } else {
        window.move(x, std::max(area.y(), area.y() + (area.height() - size.height()) / 2));
    }
    window.show();
}

}  // namespace orvane::runner
