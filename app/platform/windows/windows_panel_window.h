#pragma once

#include <windows.h>

#include <string>

#include "platform/panel_window.h"

namespace orvane {

// The settings window of the settings process, found with FindWindowW by the runner's
// window class and the exact title. Without a class name (a toolkit that names its classes
// itself), the top-level window with the exact title that carries the runner's window
// property "orvane_desktop".
class WindowsPanelWindow : public PanelWindow {
public:
    WindowsPanelWindow(std::wstring className, std::wstring title);

    bool exists() override;
    // ShowWindow SW_RESTORE when IsIconic, then SetForegroundWindow.
    void show() override;
    // PostMessageW WM_CLOSE.
    void close() override;

    HWND find() const;

private:
    std::wstring m_className;
    std::wstring m_title;
};

}  // namespace orvane
