#pragma once

#include <windows.h>

#include "platform/foreground_window.h"

namespace orvane {

// GetForegroundWindow, where the shell's desktop and taskbar count as no window: the keys
// sent while they are in front reach no application.
class WindowsForegroundWindow : public ForegroundWindow {
public:
    std::optional<std::uint64_t> current() override;

    // The foreground window; null when there is none, or when it is the desktop (the desktop
    // window, Progman or WorkerW) or a taskbar (Shell_TrayWnd, Shell_SecondaryTrayWnd).
    static HWND applicationWindow();
    // Whether `window` is one of those windows of the shell.
    static bool isShell(HWND window);
};

}  // namespace orvane
