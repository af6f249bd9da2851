#pragma once

#include <cstdint>

namespace orvane {

class HotkeyService;

// The free test of one combination: registered and released at once under the service's
// private identifier. True when it could be registered; any failure reads as taken.
bool isShortcutFree(HotkeyService& hotkeys, unsigned modifiers, std::uint16_t virtualKey);

}  // namespace orvane
