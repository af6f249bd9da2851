#pragma once

#include <windows.h>

#include <memory>

#include "platform/foreground_window.h"
#include "platform/windows/process_elevation.h"

namespace orvane {

// GetForegroundWindow, where the shell's desktop and taskbar count as no window: the keys
// sent while they are in front reach no application.
class WindowsForegroundWindow : public ForegroundWindow {
public:
    // `elevation` reads the tokens; by default the processes' own.
    explicit WindowsForegroundWindow(std::unique_ptr<ProcessElevation> elevation = {});

    std::optional<std::uint64_t> current() override;
    // The application window in front belongs to another process that runs elevated while
    // this one does not. A token that cannot be read tells nothing: false.
    bool refusesInput() override;

    // The foreground window; null when there is none, or when it is the desktop (the desktop
    // window, Progman or WorkerW) or a taskbar (Shell_TrayWnd, Shell_SecondaryTrayWnd).
    static HWND applicationWindow();
    // Whether `window` is one of those windows of the shell.
    static bool isShell(HWND window);

private:
    std::unique_ptr<ProcessElevation> m_elevation;
};

}  // namespace orvane
