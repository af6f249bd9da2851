#pragma once

#include <cstdint>
#include <optional>

namespace orvane {

// The top-level window that is in front and receives the keyboard: the one the user was
// working in when a shortcut fired.
class ForegroundWindow {
public:
    virtual ~ForegroundWindow() = default;

    // Its identity (an HWND on Windows, the X window on X11), none when no window is in
    // front or it cannot be told. Cheap: one call to the window system, never blocks on
    // another application.
    virtual std::optional<std::uint64_t> current() = 0;

    // Whether the window in front belongs to a process that refuses the synthetic input of
    // this one: on Windows, a process running elevated (as administrator) while this one
    // does not. False where there is no such barrier, and when it cannot be told.
    virtual bool refusesInput() { return false; }
};

}  // namespace orvane
