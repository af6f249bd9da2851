#pragma once

#include <windows.h>

#include <string>

namespace orvane {

// A top-level window of another process, found by its window class and exact title: how the
// pill process reaches the settings window.
class WindowsWindowFinder {
public:
    WindowsWindowFinder(std::wstring className, std::wstring title);

    // FindWindowW; null when there is none.
    HWND find() const;
    // Restores the window if it is minimised (ShowWindow SW_RESTORE), then SetForegroundWindow.
    // False when there is no such window.
    bool show() const;
    // Posts WM_CLOSE to the window. False when there is no such window.
    bool close() const;

private:
    std::wstring m_className;
    std::wstring m_title;
};

}  // namespace orvane
