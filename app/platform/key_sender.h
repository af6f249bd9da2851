#pragma once

#include <cstdint>
#include <vector>

#include "platform/key_event.h"

namespace orvane {

// The system input queue: synthetic key presses that reach whatever application has the
// keyboard focus, exactly as if the user typed them.
class KeySender {
public:
    virtual ~KeySender() = default;

    // Sends all events, in order, as one batch (SendInput). Nothing is reported: keys
    // the system rejects are simply lost. Unicode events carry any UTF-16 unit, surrogate
    // halves included; the implementation must deliver the whole text exactly, in order.
    // Throws PlatformError when there is no input system at all (no display).
    virtual void send(const std::vector<KeyEvent>& events) = 0;

    // Whether the key with this virtual-key code is down right now (GetAsyncKeyState's
    // most significant bit). Asked for the modifiers (shift, control, menu, lwin, rwin) and
    // for the keys shortcuts use. False when it cannot be known.
    virtual bool isKeyDown(std::uint16_t virtualKey) = 0;

    // Lets any process bring its window to the front next (AllowSetForegroundWindow with
    // ASFW_ANY). A no-op where the system has no such rule.
    virtual void allowAnyForegroundWindow() = 0;

    // The key that pastes the clipboard in the application with the keyboard focus.
    enum class PasteKey {
        ctrlV,
        ctrlShiftV,  // terminals, which pass Ctrl+V to the program running in them
        none,        // no key pastes the clipboard there: the text must be typed
    };
    virtual PasteKey pasteKey() { return PasteKey::ctrlV; }
};

}  // namespace orvane
