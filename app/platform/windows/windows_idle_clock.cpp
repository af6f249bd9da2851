/*
 * Measures the milliseconds since the session's last user input from two 32-bit tick counts.
 */
#include "platform/windows/windows_idle_clock.h"

#include <windows.h>

namespace orvane {

std::uint32_t WindowsIdleClock::idleMs() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    static_assert(sizeof(LASTINPUTINFO) == 8);
    if (!GetLastInputInfo(&info)) return 0;
    // Across a wrap, now = 5 and last input = 0xFFFFFFFB give 10.
    return elapsed(GetTickCount(), info.dwTime);
}

}  // namespace orvane
