#pragma once

#include <memory>

#include "platform/foreground_window.h"

namespace orvane {

class X11Display;

// The window manager's active window (_NET_ACTIVE_WINDOW on the root window).
class X11ForegroundWindow : public ForegroundWindow {
public:
    X11ForegroundWindow();
    ~X11ForegroundWindow() override;
    std::optional<std::uint64_t> current() override;

private:
    std::unique_ptr<X11Display> m_display;
};

}  // namespace orvane
