#include "platform/x11/x11_key_sender.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/platform_error.h"
#include "platform/x11/x11_display.h"

namespace orvane {

namespace {

// Clients read a changed keymap late: typing sooner than this after a remap loses keys.
constexpr auto remapSettle = std::chrono::milliseconds(50);

KeySym keysymForVirtualKey(std::uint16_t v) {
    if (v >= vk::keyA && v <= vk::keyZ) return XK_a + (v - vk::keyA);
    if (v >= '0' && v <= '9') return XK_0 + (v - '0');
    if (v >= vk::f1 && v <= vk::f12) return XK_F1 + (v - vk::f1);
    switch (v) {
    case vk::back: return XK_BackSpace;
    case vk::tab: return XK_Tab;
    case vk::returnKey: return XK_Return;
    case vk::shift: return XK_Shift_L;
    case vk::control: return XK_Control_L;
    case vk::menu: return XK_Alt_L;
    case vk::pause: return XK_Pause;
    case vk::escape: return XK_Escape;
    case vk::space: return XK_space;
    case vk::insert: return XK_Insert;
    case vk::lwin: return XK_Super_L;
    case vk::rwin: return XK_Super_R;
    default: return NoSymbol;  // among them the unassigned key: X11 has no menu-bar trap to defeat
    }
}

KeySym keysymForCodePoint(char32_t c) {
    if (c == '\n' || c == '\r') return XK_Return;
    if (c == '\t') return XK_Tab;
    if (c == '\b') return XK_BackSpace;
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;  // Latin-1 keysyms are the code points
    return 0x01000000 | c;
}

// One key action after the surrogate pairs are joined.
struct Action {
    KeySym keysym;
    bool up;
};

std::vector<Action> actionsFor(const std::vector<KeyEvent>& events) {
    std::vector<Action> actions;
    char16_t pendingHigh[2] = {0, 0};  // [down, up]
    for (const KeyEvent& e : events) {
        if (!e.isUnicode()) {
            const KeySym ks = keysymForVirtualKey(e.vk);
            if (ks != NoSymbol) actions.push_back({ks, e.isUp()});
            continue;
        }
        const char16_t unit = e.scan;
        char16_t& high = pendingHigh[e.isUp() ? 1 : 0];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high = unit;
            continue;
        }
        char32_t cp = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!high) continue;  // a low half without its high half names no character
            cp = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00);
            high = 0;
        }
        actions.push_back({keysymForCodePoint(cp), e.isUp()});
    }
    return actions;
}

// Where a keysym sits in the current layout (first group): keycode and whether Shift is needed.
struct Placement {
    KeyCode code = 0;
    bool shift = false;
};

Placement placementOf(Display* d, KeySym ks) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    for (int code = minCode; code <= maxCode; ++code) {
        for (int level = 0; level < 2; ++level) {
            if (XkbKeycodeToKeysym(d, KeyCode(code), 0, level) == ks) return {KeyCode(code), level == 1};
        }
    }
    return {};
}

std::vector<KeyCode> spareKeycodes(Display* d) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    std::vector<KeyCode> spare;
    for (int code = maxCode; code >= minCode; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            if (map[(code - minCode) * perCode + i] != NoSymbol) empty = false;
        if (empty) spare.push_back(KeyCode(code));
    }
    XFree(map);
    return spare;
}

void setMapping(Display* d, KeyCode code, KeySym ks) {
    KeySym syms[2] = {ks, ks};
    XChangeKeyboardMapping(d, code, 2, syms, 1);
}

bool isModifierKeysym(KeySym ks) {
    return ks == XK_Shift_L || ks == XK_Shift_R || ks == XK_Control_L || ks == XK_Control_R || ks == XK_Alt_L ||
           ks == XK_Super_L || ks == XK_Super_R;
}

}  // namespace

X11KeySender::X11KeySender() = default;
X11KeySender::~X11KeySender() = default;

X11Display& X11KeySender::display() {
    if (!m_display) {
        m_display = std::make_unique<X11Display>();
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display->get(), &event, &error, &major, &minor)) {
            m_display.reset();
            throw PlatformError("the X server offers no XTEST extension: keys cannot be sent");
        }
    }
    return *m_display;
}

void X11KeySender::send(const std::vector<KeyEvent>& events) {
    Display* d = display().get();
    const std::vector<Action> actions = actionsFor(events);
    if (actions.empty()) return;

    // Where each keysym goes; the ones the layout lacks get spare keycodes, batch by batch.
    std::map<KeySym, Placement> placed;
    std::vector<KeySym> missing;
    for (const Action& a : actions) {
        if (placed.count(a.keysym)) continue;
        const Placement p = placementOf(d, a.keysym);
        placed[a.keysym] = p;
        if (!p.code) missing.push_back(a.keysym);
    }
    std::vector<KeyCode> spare = spareKeycodes(d);
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);

    std::size_t next = 0;
    while (next < actions.size()) {
        // Map as many missing keysyms of the coming actions as there are spare keycodes.
        std::map<KeySym, KeyCode> remapped;
        std::size_t end = next;
        for (; end < actions.size(); ++end) {
            const KeySym ks = actions[end].keysym;
            if (placed[ks].code || remapped.count(ks)) continue;
            if (remapped.size() == spare.size()) break;
            remapped[ks] = spare[remapped.size()];
        }
        if (end == next) {
            // Not one spare keycode: this character cannot be typed on this keyboard.
            ++next;
            continue;
        }
        for (const auto& [ks, code] : remapped) setMapping(d, code, ks);
        if (!remapped.empty()) {
            XSync(d, False);
            std::this_thread::sleep_for(remapSettle);
        }
        for (std::size_t i = next; i < end; ++i) {
            const Action& a = actions[i];
            const auto r = remapped.find(a.keysym);
            const Placement p = r != remapped.end() ? Placement{r->second, false} : placed[a.keysym];
            const bool shift = p.shift && !isModifierKeysym(a.keysym);
            if (shift && !a.up) XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
            XTestFakeKeyEvent(d, p.code, a.up ? False : True, CurrentTime);
            if (shift && a.up) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
        }
        XSync(d, False);
        if (!remapped.empty()) {
            std::this_thread::sleep_for(remapSettle);
            for (const auto& [ks, code] : remapped) setMapping(d, code, NoSymbol);
            XSync(d, False);
        }
        next = end;
    }
}

bool X11KeySender::isKeyDown(std::uint16_t virtualKey) {
    if (!m_display) {
        m_display = X11Display::tryOpen();
        if (!m_display) return false;
    }
    Display* d = m_display->get();
    std::vector<KeySym> syms;
    switch (virtualKey) {
    case vk::shift: syms = {XK_Shift_L, XK_Shift_R}; break;
    case vk::control: syms = {XK_Control_L, XK_Control_R}; break;
    case vk::menu: syms = {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R}; break;
    case vk::lwin: syms = {XK_Super_L}; break;
    case vk::rwin: syms = {XK_Super_R}; break;
    default: syms = {keysymForVirtualKey(virtualKey)};
    }
    char keys[32];
    XQueryKeymap(d, keys);
    for (KeySym ks : syms) {
        const KeyCode code = XKeysymToKeycode(d, ks);
        if (code && (keys[code / 8] & (1 << (code % 8)))) return true;
    }
    return false;
}

}  // namespace orvane
