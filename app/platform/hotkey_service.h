#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

// Windows modifier bits, the common currency of the hotkey service.
namespace mod {
constexpr unsigned alt = 1;      // MOD_ALT
constexpr unsigned control = 2;  // MOD_CONTROL
constexpr unsigned shift = 4;    // MOD_SHIFT
constexpr unsigned win = 8;      // MOD_WIN
}  // namespace mod

// System-wide keyboard shortcuts. Keys are Windows virtual-key codes (letters 65..90,
// space 32, insert 45, pause 19, F1..F12 112..123, Escape 27), modifiers the bits above.
class HotkeyService {
public:
    virtual ~HotkeyService() = default;

    // Registers the combination; `onPress` runs on the event loop at every press, whatever
    // application is in front, once per press however long the key is held (the keyboard's
    // repeat is not a press). `onRelease`, when given, runs once when the combination's key
    // goes up after a press, whichever modifiers are still held then. Returns false when the
    // combination is taken (by another program, or already by this one). Throws
    // PlatformError when the system offers no global shortcuts (no display).
    virtual bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                                std::function<void()> onRelease) = 0;
    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress) {
        return registerHotkey(modifiers, virtualKey, std::move(onPress), {});
    }

    // Releases one combination this service registered; nothing when it holds none such.
    virtual void unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) = 0;
    // Releases every combination this service registered.
    virtual void unregisterAll() = 0;

    // Whether the combination could be registered now: registers it under a private
    // identifier and releases it at once. False on any failure, including no display.
    virtual bool isFree(unsigned modifiers, std::uint16_t virtualKey) = 0;

    // Until releaseKeys(): a key pressed with Ctrl, Alt or the Windows key held, while a window
    // of this process is in front, goes to `onPress` before any global shortcut sees it (this
    // user's pill's own included) and goes nowhere else; `onPress` runs later on the event loop.
    // False where the platform offers no such capture: there a keyboard grab of the window
    // serves (X11 grabs beat global shortcuts).
    virtual bool captureKeys(std::function<void(unsigned modifiers, std::uint16_t virtualKey)> onPress) {
        (void)onPress;
        return false;
    }
    virtual void releaseKeys() {}
};

}  // namespace orvane
