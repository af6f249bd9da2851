/*
 * Finds another process's window afresh for each request, so no handle is kept that could go stale
 * between calls.
 */
#include "platform/windows/windows_window_finder.h"

namespace orvane {

WindowsWindowFinder::WindowsWindowFinder(std::wstring className, std::wstring title)
    : m_className(std::move(className)), m_title(std::move(title)) {}

HWND WindowsWindowFinder::find() const {
    // Null matches any class, leaving the title to decide; an empty string would be taken as a
    // class name.
    return FindWindowW(m_className.empty() ? nullptr : m_className.c_str(), m_title.c_str());
}

bool WindowsWindowFinder::show() const {
    HWND w = find();
    if (!w) return false;
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    SetForegroundWindow(w);
    return true;
}

bool WindowsWindowFinder::close() const {
    HWND w = find();
    if (!w) return false;
    // Only queued: true means the window was found, not that it has closed.
    PostMessageW(w, WM_CLOSE, 0, 0);
    return true;
}

}  // namespace orvane
