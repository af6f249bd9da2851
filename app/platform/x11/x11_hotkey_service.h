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
// of our own, read from the Qt event loop.
class X11HotkeyService : public HotkeyService {
public:
    X11HotkeyService();
    ~X11HotkeyService() override;

    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress) override;
    void unregisterAll() override;
    bool isFree(unsigned modifiers, std::uint16_t virtualKey) override;

private:
    struct Grab {
        unsigned keycode;
        unsigned modifiers;  // X modifier mask, lock bits excluded
        std::function<void()> onPress;
    };

    void open();
    // Grabs the chord when this service does not hold it yet and no other client does;
    // gives its keycode and X modifiers.
    bool grabNew(unsigned modifiers, std::uint16_t virtualKey, unsigned& keycode, unsigned& xm);
    // Grabs all lock variants; on any failure releases those that succeeded.
    bool grab(unsigned keycode, unsigned xModifiers);
    void ungrab(unsigned keycode, unsigned xModifiers);
    void dispatch();

    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Grab> m_grabs;
};

}  // namespace orvane
