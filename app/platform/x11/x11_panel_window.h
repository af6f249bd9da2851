#pragma once

#include <memory>

#include "platform/panel_window.h"

namespace orvane {

class X11Display;

// Finds the settings window among the top-level windows by WM_CLASS and the exact
// _NET_WM_NAME "orvane"; raises it with _NET_ACTIVE_WINDOW and closes it with
// WM_DELETE_WINDOW, as a pager or a window's close button would.
class X11PanelWindow : public PanelWindow {
public:
    X11PanelWindow();
    ~X11PanelWindow() override;

    bool exists() override;
    void show() override;
    void close() override;

private:
    unsigned long find();
    std::unique_ptr<X11Display> m_display;
};

}  // namespace orvane
