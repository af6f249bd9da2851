#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/hotkey_service.h"

namespace orvane {

// Records registrations and lets a test press them; `taken` plays other programs' shortcuts.
class FakeHotkeyService : public HotkeyService {
public:
    struct Registration {
        unsigned modifiers;
        std::uint16_t virtualKey;
        std::function<void()> onPress;
        std::function<void()> onRelease;
    };

    using HotkeyService::registerHotkey;
    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                        std::function<void()> onRelease) override;
    void unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) override;
    void unregisterAll() override;
    bool isFree(unsigned modifiers, std::uint16_t virtualKey) override;

    bool captureKeys(std::function<void(unsigned modifiers, std::uint16_t virtualKey)> onPress) override;
    void releaseKeys() override;

    // Runs the handler of the registered combination; false when none is registered. While the
    // keys are captured, the capture gets the press instead (true).
    bool press(unsigned modifiers, std::uint16_t virtualKey);
    // Runs the release handler of the registered combination; false when none is registered.
    bool release(unsigned modifiers, std::uint16_t virtualKey);
    bool isRegistered(unsigned modifiers, std::uint16_t virtualKey) const;

    std::vector<Registration> registered;
    std::set<std::pair<unsigned, std::uint16_t>> taken;
    std::vector<std::pair<unsigned, std::uint16_t>> freeTests;  // every isFree question
    int unregisterCalls = 0;
    bool capturing = false;
    std::function<void(unsigned, std::uint16_t)> capture;
};

}  // namespace orvane
