#pragma once

#include <memory>

#include "platform/focus_probe.h"

namespace orvane {

class X11Display;

// The focused element through AT-SPI: the X input focus gives the window, its _NET_WM_PID
// the process, the accessibility registry that process's application, and in it the
// element in the FOCUSED state. AT-SPI roles and the EDITABLE / READ_ONLY states are
// described with the UI Automation control types and Value read-only flag.
class AtspiFocusProbe : public FocusProbe {
public:
    AtspiFocusProbe();
    ~AtspiFocusProbe() override;

    // None without a display, or when the focused window tells no process. `noWindow` when
    // the input focus is None, PointerRoot or the root window, or the window manager names no
    // active window. A process that offers no accessibility (or no accessibility bus at all)
    // gives a plain window of that process: `unknown`.
    std::optional<RawFocus> read() override;
    std::string ownProcessName() override;

    // Budget of one probe, like the UI Automation time-outs.
    static constexpr int timeoutMs = 500;

private:
    std::unique_ptr<X11Display> m_display;
    bool m_atspiReady = false;
    bool m_atspiTried = false;
};

}  // namespace orvane
