#include "platform/windows/windows_foreground_window.h"

namespace orvane {

bool WindowsForegroundWindow::isShell(HWND window) {
    if (window == GetDesktopWindow() || window == GetShellWindow()) return true;
    wchar_t name[32] = {};
    if (GetClassNameW(window, name, 32) == 0) return false;
    for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
        if (wcscmp(name, shell) == 0) return true;
    return false;
}

HWND WindowsForegroundWindow::applicationWindow() {
    HWND window = GetForegroundWindow();
    return window && !isShell(window) ? window : nullptr;
}

std::optional<std::uint64_t> WindowsForegroundWindow::current() {
    HWND window = applicationWindow();
    if (!window) return std::nullopt;
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace orvane
