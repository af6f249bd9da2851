/*
 * Reads the X server's idle time in milliseconds over a connection opened on first use and kept.
 * Failures give 0, the same as input just now; a failed open is tried again next call.
 */
#include "platform/x11/x11_idle_clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/x11_display.h"

namespace orvane {

X11IdleClock::X11IdleClock() = default;
X11IdleClock::~X11IdleClock() = default;

std::uint32_t X11IdleClock::idleMs() {
    if (!m_display) {
        m_display = X11Display::tryOpen();
        if (!m_display) return 0;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return 0;
    std::uint32_t idle = 0;
    if (XScreenSaverQueryInfo(m_display->get(), m_display->root(), info)) idle = static_cast<std::uint32_t>(info->idle);
    XFree(info);
    return idle;
}

}  // namespace orvane
