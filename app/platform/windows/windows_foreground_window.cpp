#include "platform/windows/windows_foreground_window.h"

namespace orvane {

WindowsForegroundWindow::WindowsForegroundWindow(std::unique_ptr<ProcessElevation> elevation)
    : m_elevation(elevation ? std::move(elevation) : std::make_unique<ProcessElevation>()) {}

bool WindowsForegroundWindow::refusesInput() {
    HWND window = applicationWindow();
    if (!window) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == 0 || pid == GetCurrentProcessId()) return false;
    // An elevated process sends to every window; a normal one reaches no elevated one.
    if (m_elevation->ofOwnProcess() != false) return false;
    return m_elevation->ofProcess(pid) == true;
}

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
