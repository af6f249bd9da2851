#pragma once

#include <functional>
#include <set>
#include <vector>

#include "platform/key_sender.h"

namespace orvane {

// Records the key events it was asked to send, for tests; nothing reaches a real input queue.
class FakeKeySender : public KeySender {
public:
    void send(const std::vector<KeyEvent>& events) override;
    bool isKeyDown(std::uint16_t virtualKey) override;
    void allowAnyForegroundWindow() override { ++foregroundAllowed; }
    PasteKey pasteKey() override { return pasteKeyOfTarget; }

    std::vector<std::vector<KeyEvent>> batches;  // one entry per send call
    std::set<std::uint16_t> keysDown;            // what isKeyDown reports
    std::vector<std::uint16_t> keysAsked;        // every isKeyDown question, in order
    int foregroundAllowed = 0;
    PasteKey pasteKeyOfTarget = PasteKey::ctrlV;
    // Runs after each send with the batch, e.g. to play the application reacting to Ctrl+C.
    std::function<void(const std::vector<KeyEvent>&)> onSend;

    // All events of all batches, in order.
    std::vector<KeyEvent> allEvents() const;
};

}  // namespace orvane
