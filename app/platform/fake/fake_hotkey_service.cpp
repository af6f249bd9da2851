/*
 * Keeps registrations in a list that press and release search by exact modifiers and key. A pair
 * is refused when taken or already registered, so a search finds at most one entry if only
 * registerHotkey fills the list. Capture goes ahead of the registrations in press, but release
 * ignores it.
 */
#include "platform/fake/fake_hotkey_service.h"

namespace orvane {

bool FakeHotkeyService::registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                                       std::function<void()> onRelease) {
    if (taken.count({modifiers, virtualKey}) || isRegistered(modifiers, virtualKey)) return false;
    registered.push_back({modifiers, virtualKey, std::move(onPress), std::move(onRelease)});
    return true;
}

void FakeHotkeyService::unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) {
    std::erase_if(registered,
                  [&](const Registration& r) { return r.modifiers == modifiers && r.virtualKey == virtualKey; });
}

bool FakeHotkeyService::isRegistered(unsigned modifiers, std::uint16_t virtualKey) const {
    for (const auto& r : registered)
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) return true;
    return false;
}

void FakeHotkeyService::unregisterAll() {
    // Counted even when nothing was registered.
    ++unregisterCalls;
    registered.clear();
}

bool FakeHotkeyService::isFree(unsigned modifiers, std::uint16_t virtualKey) {
    // Every question is recorded, whatever the answer; asking registers nothing.
    freeTests.emplace_back(modifiers, virtualKey);
    if (taken.count({modifiers, virtualKey})) return false;
    for (const auto& r : registered)
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) return false;
    return true;
}

bool FakeHotkeyService::captureKeys(std::function<void(unsigned modifiers, std::uint16_t virtualKey)> onPress) {
    capture = std::move(onPress);
    capturing = true;
    return true;
}

void FakeHotkeyService::releaseKeys() {
    capture = nullptr;
    capturing = false;
}

bool FakeHotkeyService::press(unsigned modifiers, std::uint16_t virtualKey) {
    // Only combinations with Ctrl, Alt or Win go to the capture; any other press still reaches the
    // registered shortcuts while capturing.
    if (capturing && (modifiers & (mod::control | mod::alt | mod::win))) {
        // Called through a copy, because the handler may call releaseKeys, which empties capture
        // while it runs.
        auto handler = capture;
        handler(modifiers, virtualKey);
        return true;
    }
    for (const auto& r : registered) {
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) {
            auto handler = r.onPress;  // the handler may unregister everything
            // An empty handler still counts as a press. Returning right after the call matters:
            // the handler may have changed the list being walked.
            if (handler) handler();
            return true;
        }
    }
    return false;
}

bool FakeHotkeyService::release(unsigned modifiers, std::uint16_t virtualKey) {
    for (const auto& r : registered) {
        if (r.modifiers == modifiers && r.virtualKey == virtualKey) {
            // Copied for the same reason as in press. A shortcut registered without a release
            // handler still gives true.
            auto handler = r.onRelease;
            if (handler) handler();
            return true;
        }
    }
    return false;
}

}  // namespace orvane
