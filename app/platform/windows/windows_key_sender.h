#pragma once

#include "platform/key_sender.h"

namespace orvane {

// The Windows input queue: SendInput for synthetic keys, GetAsyncKeyState for the modifiers.
class WindowsKeySender : public KeySender {
public:
    // One SendInput call for all events, one zero-filled INPUT_KEYBOARD structure (40 bytes on
    // 64-bit Windows) each. Its result is not checked: rejected input is simply not delivered.
    void send(const std::vector<KeyEvent>& events) override;
    bool isKeyDown(std::uint16_t virtualKey) override;
    void allowAnyForegroundWindow() override;
};

}  // namespace orvane
