/*
 * Asks the hotkey service whether a combination is free and turns any exception into false, so
 * callers never see one.
 */
#include "input/shortcut_check.h"

#include "platform/hotkey_service.h"

namespace orvane {

bool isShortcutFree(HotkeyService& hotkeys, unsigned modifiers, std::uint16_t virtualKey) {
    try {
        return hotkeys.isFree(modifiers, virtualKey);
    } catch (...) {
        return false;
    }
}

}  // namespace orvane
