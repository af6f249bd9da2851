#pragma once

namespace orvane {

// The settings process's window, found by the runner's window class and the exact title
// "orvane", from any process of the same user.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    // Whether such a window exists now.
    virtual bool exists() = 0;

    // Restores it when minimised and brings it to the front. Nothing when there is none.
    virtual void show() = 0;

    // Asks it to close (WM_CLOSE, WM_DELETE_WINDOW) without waiting. Nothing when there is none.
    virtual void close() = 0;
};

}  // namespace orvane
