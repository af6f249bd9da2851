#include "platform/x11/x11_foreground_window.h"

#include "platform/x11/x11_display.h"

namespace orvane {

X11ForegroundWindow::X11ForegroundWindow() : m_display(X11Display::tryOpen()) {}

X11ForegroundWindow::~X11ForegroundWindow() = default;

std::optional<std::uint64_t> X11ForegroundWindow::current() {
    if (!m_display) return std::nullopt;
    // One 32-bit item of type WINDOW; 0 (or no property) when no window is active.
    const long id = m_display->cardinalProperty(m_display->root(), "_NET_ACTIVE_WINDOW", 0);
    if (id == 0) return std::nullopt;
    return static_cast<std::uint64_t>(static_cast<unsigned long>(id));
}

}  // namespace orvane
