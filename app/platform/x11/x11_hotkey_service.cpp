/*
 * Turns key chords into passive grabs on the X root window and calls the registered handlers when
 * a chord goes down or its key comes up. Registering opens the connection on first use, translates
 * the chord to a keycode and X modifier mask, grabs it and stores it in the list of grabs. Events
 * then reach dispatch() through a socket notifier or a zero timer, and pressed() and released()
 * match them against that list. The list holds just the chords whose grab succeeded, so every
 * removal ungrabs as well.
 */
#include "platform/x11/x11_hotkey_service.h"

#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/key_event.h"
#include "platform/platform_error.h"
#include "platform/x11/x11_display.h"

namespace orvane {

namespace {

// Letters map to the lower-case keysyms, so keyA + 2 gives XK_c; Shift travels in the modifier
// mask instead. Keys outside this set give NoSymbol, which grabNew() refuses.
KeySym keysymFor(std::uint16_t v) {
    if (v >= vk::keyA && v <= vk::keyZ) return XK_a + (v - vk::keyA);
    if (v >= vk::f1 && v <= vk::f12) return XK_F1 + (v - vk::f1);
    switch (v) {
    case vk::space: return XK_space;
    case vk::insert: return XK_Insert;
    case vk::pause: return XK_Pause;
    case vk::escape: return XK_Escape;
    default: return NoSymbol;
    }
}

unsigned xModifiersFor(unsigned bits) {
    unsigned m = 0;
    if (bits & mod::alt) m |= Mod1Mask;
    if (bits & mod::control) m |= ControlMask;
    if (bits & mod::shift) m |= ShiftMask;
    if (bits & mod::win) m |= Mod4Mask;
    return m;
}

// Each chord is grabbed once per entry, since X matches the modifier state exactly. Control alone
// (4) becomes 4, 20, 6 and 22.
constexpr unsigned lockVariants[] = {0, Mod2Mask, LockMask, Mod2Mask | LockMask};  // NumLock, CapsLock

}  // namespace

X11HotkeyService::X11HotkeyService() = default;

// The grabs go while the connection is still open. Members are then destroyed in reverse order, so
// the notifier stops watching the socket before the display closes it.
X11HotkeyService::~X11HotkeyService() {
    if (m_display) unregisterAll();
}

// Does nothing once a display exists. If X11Display throws, m_display stays null and the next call
// tries again.
void X11HotkeyService::open() {
    if (m_display) return;
    m_display = std::make_unique<X11Display>();
    // A held key then repeats as presses only, without a release before each.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(m_display->get(), True, &supported);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display->get()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { dispatch(); });
}

bool X11HotkeyService::grab(unsigned keycode, unsigned xModifiers) {
    xcb_connection_t* c = XGetXCBConnection(m_display->get());
    const xcb_window_t root = static_cast<xcb_window_t>(m_display->root());
    std::vector<unsigned> done;
    for (unsigned lock : lockVariants) {
        // The checked request waits for the server's verdict, so a refusal is known here rather
        // than arriving later as an asynchronous error.
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, static_cast<std::uint16_t>(xModifiers | lock),
                                    static_cast<xcb_keycode_t>(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            free(error);  // BadAccess: another client holds this combination
            for (unsigned l : done)
                xcb_ungrab_key(c, static_cast<xcb_keycode_t>(keycode), root,
                               static_cast<std::uint16_t>(xModifiers | l));
            // The unchecked ungrabs above may still sit in the output buffer; the flush sends
            // them.
            xcb_flush(c);
            return false;
        }
        done.push_back(lock);
    }
    return true;
}

void X11HotkeyService::ungrab(unsigned keycode, unsigned xModifiers) {
    xcb_connection_t* c = XGetXCBConnection(m_display->get());
    // Checked, so the combination is free for other clients when this returns.
    for (unsigned lock : lockVariants)
        free(xcb_request_check(c, xcb_ungrab_key_checked(c, static_cast<xcb_keycode_t>(keycode),
                                                         static_cast<xcb_window_t>(m_display->root()),
                                                         static_cast<std::uint16_t>(xModifiers | lock))));
}

bool X11HotkeyService::registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                                      std::function<void()> onRelease) {
    open();
    unsigned keycode = 0, xm = 0;
    if (!grabNew(modifiers, virtualKey, keycode, xm)) return false;
    m_grabs.push_back({keycode, xm, std::move(onPress), std::move(onRelease)});
    // Events may already wait in Xlib's queue, where the socket notifier cannot see them.
    QTimer::singleShot(0, m_notifier.get(), [this] { dispatch(); });
    return true;
}

void X11HotkeyService::unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) {
    if (!m_display) return;
    const KeySym ks = keysymFor(virtualKey);
    // A key without a keycode gives 0, which no stored grab has because grabNew() rejects it, so
    // nothing is removed.
    const unsigned keycode = ks == NoSymbol ? 0 : XKeysymToKeycode(m_display->get(), ks);
    const unsigned xm = xModifiersFor(modifiers);
    std::erase_if(m_grabs, [&](const Grab& g) {
        if (g.keycode != keycode || g.modifiers != xm) return false;
        ungrab(g.keycode, g.modifiers);
        return true;
    });
}

void X11HotkeyService::unregisterAll() {
    if (!m_display) return;
    for (const Grab& g : m_grabs) ungrab(g.keycode, g.modifiers);
    m_grabs.clear();
}

// Tries the grab for real and gives it back at once. A chord this service already holds counts as
// not free, as does any chord when no display opens.
bool X11HotkeyService::isFree(unsigned modifiers, std::uint16_t virtualKey) {
    try {
        open();
    } catch (const PlatformError&) {
        return false;
    }
    unsigned keycode = 0, xm = 0;
    if (!grabNew(modifiers, virtualKey, keycode, xm)) return false;
    ungrab(keycode, xm);
    return true;
}

bool X11HotkeyService::grabNew(unsigned modifiers, std::uint16_t virtualKey, unsigned& keycode, unsigned& xm) {
    const KeySym ks = keysymFor(virtualKey);
    keycode = ks == NoSymbol ? 0 : XKeysymToKeycode(m_display->get(), ks);
    if (!keycode) return false;
    xm = xModifiersFor(modifiers);
    for (const Grab& g : m_grabs)
        if (g.keycode == keycode && g.modifiers == xm) return false;
    return grab(keycode, xm);
}

void X11HotkeyService::dispatch() {
    Display* d = m_display->get();
    // Drains the whole queue: events Xlib has already read no longer make the socket readable, so
    // the notifier would not fire for them.
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == KeyPress) {
            pressed(event.xkey.keycode, event.xkey.state, event.xkey.time);
        } else if (event.type == KeyRelease) {
            // Without detectable repeat, a held key sends a release and a press with the same
            // time stamp: neither is real.
            if (XEventsQueued(d, QueuedAfterReading)) {
                XEvent next;
                // XPeekEvent blocks on an empty queue, hence the count checked first.
                XPeekEvent(d, &next);
                if (next.type == KeyPress && next.xkey.keycode == event.xkey.keycode &&
                    next.xkey.time == event.xkey.time) {
                    // Takes the paired press out too, so the grab stays held and neither handler
                    // runs.
                    XNextEvent(d, &next);
                    continue;
                }
            }
            released(event.xkey.keycode);
        }
    }
}

void X11HotkeyService::pressed(unsigned keycode, unsigned state, unsigned long time) {
    // Keeps just the four bits xModifiersFor() can set: Control with NumLock, 4 + 16, compares as
    // 4.
    state &= ~(Mod2Mask | LockMask) & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    // Repeats follow each other well within this; a press after a longer pause is a new one
    // even if its release was never seen.
    constexpr unsigned long repeatGapMs = 1000;
    for (Grab& g : m_grabs) {
        if (g.keycode == keycode && g.modifiers == state) {
            const bool repeat = g.held && time - g.lastPress < repeatGapMs;
            // Moves on with repeats too, so the gap is measured from the latest one. With presses
            // at 5000, 5500 and 6200 only the first calls the handler, though 6200 is 1200 ms
            // after it.
            g.lastPress = time;
            if (repeat) return;
            g.held = true;
            auto handler = g.onPress;  // the handler may unregister everything
            if (handler) handler();
            // Leaves at once, because the handler may have changed m_grabs and invalidated the
            // loop's iterators.
            return;
        }
    }
}

void X11HotkeyService::released(unsigned keycode) {
    // The modifiers may have gone up first: the key alone names the grab.
    for (Grab& g : m_grabs) {
        // Without the held test, a release could go to another chord on the same key that was
        // never pressed.
        if (g.keycode == keycode && g.held) {
            g.held = false;
            auto handler = g.onRelease;
            if (handler) handler();
            return;
        }
    }
}

}  // namespace orvane
