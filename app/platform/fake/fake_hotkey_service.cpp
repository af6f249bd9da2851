/*
 * Keeps registrations in a list that press searches to run the matching handler. A combination is
 * refused when it is in `taken` or already registered.
 */
#include "platform/fake/fake_hotkey_service.h"

namespace orvane {

bool FakeHotkeyService::registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress) {
    if (taken.count({modifiers, virtualKey})) return false;
    for (const auto& r : registered)
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) return false;
    registered.push_back({modifiers, virtualKey, std::move(onPress)});
    return true;
}

void FakeHotkeyService::unregisterAll() {
    ++unregisterCalls;
    registered.clear();
}

// Applies the same two checks as registerHotkey without adding an entry; the question is recorded
// whatever the answer.
bool FakeHotkeyService::isFree(unsigned modifiers, std::uint16_t virtualKey) {
    freeTests.emplace_back(modifiers, virtualKey);
    if (taken.count({modifiers, virtualKey})) return false;
    for (const auto& r : registered)
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) return false;
    return true;
}

bool FakeHotkeyService::press(unsigned modifiers, std::uint16_t virtualKey) {
    for (const auto& r : registered) {
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) {
            auto handler = r.onPress;  // the handler may unregister everything
            handler();
            // Leaves the loop at once: if the handler changed the list, `r` and the loop's
            // iterators may no longer be valid.
            return true;
        }
    }
    return false;
}

}  // namespace orvane
