#pragma once

#include <memory>
#include <vector>

#include "platform/hotkey_service.h"

class QSocketNotifier;

namespace orvane {

class X11Display;

// Global shortcuts as passive key grabs on the root window, each also with the NumLock and
// CapsLock variants (or they stop working while a lock is on). A grab held by another
// client fails with BadAccess: the combination is taken. Presses arrive on a connection
// of our own, read from the Qt event loop. A grabbed press holds the keyboard until its key
// goes up, so the release comes to us as well; the keyboard's repeat (a press, or with
// older servers a release and a press at the same instant) is not taken for either.
class X11HotkeyService : public HotkeyService {
public:
    X11HotkeyService();
    ~X11HotkeyService() override;

    using HotkeyService::registerHotkey;
    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                        std::function<void()> onRelease) override;
    void unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) override;
    void unregisterAll() override;
    bool isFree(unsigned modifiers, std::uint16_t virtualKey) override;

private:
    struct Grab {
        unsigned keycode;
        unsigned modifiers;  // X modifier mask, lock bits excluded
        std::function<void()> onPress;
        std::function<void()> onRelease;
        bool held = false;            // pressed, its key not released yet
        unsigned long lastPress = 0;  // server time of the last press or repeat
    };

    void open();
    // Grabs the chord when this service does not hold it yet and no other client does;
    // gives its keycode and X modifiers.
    bool grabNew(unsigned modifiers, std::uint16_t virtualKey, unsigned& keycode, unsigned& xm);
    // Grabs all lock variants; on any failure releases those that succeeded.
    bool grab(unsigned keycode, unsigned xModifiers);
    void ungrab(unsigned keycode, unsigned xModifiers);
    void dispatch();
    void pressed(unsigned keycode, unsigned state, unsigned long time);
    void released(unsigned keycode);

    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Grab> m_grabs;
};

}  // namespace orvane
