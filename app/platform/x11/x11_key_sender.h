#pragma once

#include <memory>

#include "platform/key_sender.h"

namespace orvane {

class X11Display;

// Synthetic keys through the XTEST extension. Characters the keyboard layout lacks are
// mapped to spare keycodes for the whole batch, then the mapping is put back.
class X11KeySender : public KeySender {
public:
    X11KeySender();
    ~X11KeySender() override;

    void send(const std::vector<KeyEvent>& events) override;
    bool isKeyDown(std::uint16_t virtualKey) override;
    // X11 has no foreground lock: nothing to allow.
    void allowAnyForegroundWindow() override {}

private:
    X11Display& display();
    std::unique_ptr<X11Display> m_display;
};

}  // namespace orvane
