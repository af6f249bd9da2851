/*
 * Stores each batch before calling onSend, so a callback that looks at batches or allEvents
 * already finds the one it reacts to.
 */
#include "platform/fake/fake_key_sender.h"

namespace orvane {

void FakeKeySender::send(const std::vector<KeyEvent>& events) {
    batches.push_back(events);
    if (onSend) onSend(events);
}

bool FakeKeySender::isKeyDown(std::uint16_t virtualKey) {
    keysAsked.push_back(virtualKey);
    return keysDown.count(virtualKey) != 0;
}

std::vector<KeyEvent> FakeKeySender::allEvents() const {
    std::vector<KeyEvent> all;
    for (const auto& b : batches) all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace orvane
