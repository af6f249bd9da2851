/*
 * Computes the user's idle milliseconds from the system tick count and the last input's tick.
 */
#include "platform/windows/windows_idle_time.h"

#include <windows.h>

namespace orvane {

std::uint32_t WindowsIdleTime::idleMs() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;  // 8
    if (!GetLastInputInfo(&info)) return 0;
    return elapsed(GetTickCount(), info.dwTime);
}

}  // namespace orvane
