/*
 * Reports the foreground window's handle as a 64-bit number, or none while no window has the
 * foreground.
 */
#include "platform/windows/windows_foreground_window.h"

#include <windows.h>

namespace orvane {

std::optional<std::uint64_t> WindowsForegroundWindow::current() {
    HWND window = GetForegroundWindow();
    if (!window) return std::nullopt;
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace orvane
