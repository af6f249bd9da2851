#include "platform/x11/x11_key_sender.h"

// Qt before Xlib, whose macros (Bool, Status) clash with Qt's names.
#include <QCoreApplication>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <thread>
#include <tuple>

#include "platform/platform_error.h"
#include "platform/x11/atspi_focus_probe.h"
#include "platform/x11/office_suite.h"
#include "platform/x11/x11_display.h"

namespace orvane {

namespace {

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

// The core keyboard mapping, read fresh: the layout may change between two texts.
struct Keymap {
    int minCode = 0;
    int maxCode = 0;
    int perCode = 0;
    std::vector<KeySym> syms;

    explicit Keymap(Display* d) {
        XDisplayKeycodes(d, &minCode, &maxCode);
        KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
        if (map) {
            syms.assign(map, map + std::size_t(maxCode - minCode + 1) * std::size_t(perCode));
            XFree(map);
        }
    }
    KeySym at(int code, int level) const {
        if (level >= perCode || code < minCode || code > maxCode) return NoSymbol;
        return syms[std::size_t(code - minCode) * std::size_t(perCode) + std::size_t(level)];
    }
    bool empty(int code) const {
        for (int i = 0; i < perCode; ++i)
            if (at(code, i) != NoSymbol) return false;
        return true;
    }
    // Where a keysym sits on the first two levels: keycode and whether Shift is needed.
    std::pair<KeyCode, bool> placement(KeySym ks) const {
        for (int code = minCode; code <= maxCode; ++code)
            for (int level = 0; level < 2; ++level)
                if (at(code, level) == ks) return {KeyCode(code), level == 1};
        return {0, false};
    }
};

bool isModifierKeysym(KeySym ks) {
    return ks == XK_Shift_L || ks == XK_Shift_R || ks == XK_Control_L || ks == XK_Control_R || ks == XK_Alt_L ||
           ks == XK_Super_L || ks == XK_Super_R;
}

// The window that takes the keys: the toplevel holding the input focus, and whether it
// answers _NET_WM_PING.
std::pair<Window, bool> focusedToplevel(Display* d) {
    Window w = None;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    if (w == None || w == PointerRoot) return {None, false};
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    for (int depth = 0; depth < 16 && w != None; ++depth) {
        Atom* protocols = nullptr;
        int count = 0;
        if (XGetWMProtocols(d, w, &protocols, &count)) {
            const bool pings = std::find(protocols, protocols + count, ping) != protocols + count;
            XFree(protocols);
            return {w, pings};
        }
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) break;
        if (children) XFree(children);
        if (parent == root) return {w, false};
        w = parent;
    }
    return {None, false};
}

// Window class names are compared without regard to case.
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The instance and class names of a window (WM_CLASS), empty when it has none.
std::pair<std::string, std::string> classOf(Display* d, Window window) {
    XClassHint hint{};
    if (window == None || !XGetClassHint(d, window, &hint)) return {};
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return names;
}

// LibreOffice collects typed characters and inserts them a moment later, but takes a Return
// (a key of its own) and a character outside the BMP (handed over as composed text) at once:
// sent in one stream, those overtake the characters around them, or are lost.
bool collectsTypedCharacters(const std::pair<std::string, std::string>& names) {
    return isOfficeSuite(names.first, names.second);
}

bool takenAtOnce(KeySym keysym) { return keysym == XK_Return || keysym > 0x100FFFF; }

// The character a keysym types; 0 for keys that type none (Return and BackSpace among them).
char32_t characterOf(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return char32_t(keysym);
    if (keysym == XK_Tab) return U'\t';
    if ((keysym & 0xFF000000) == 0x01000000) return char32_t(keysym & 0xFFFFFF);
    return 0;
}

// Whether the press at `i` is of the last character before a key taken at once: its release
// and then that key's press follow.
bool aheadOfKeyTakenAtOnce(const std::vector<Action>& actions, std::size_t i) {
    return !takenAtOnce(actions[i].keysym) && i + 2 < actions.size() && actions[i + 1].up && !actions[i + 2].up &&
           takenAtOnce(actions[i + 2].keysym);
}

// The last `n` characters of a UTF-8 text (fewer when it is shorter).
std::u32string lastCharacters(const std::string& utf8, std::size_t n) {
    std::u32string out;
    std::size_t end = utf8.size();
    while (out.size() < n && end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
        const auto lead = static_cast<unsigned char>(utf8[start]);
        const std::size_t length = end - start;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = start + 1; k < end; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
        out.insert(out.begin(), c);
        end = start;
    }
    return out;
}

// Whether the field shows `typed` where it was typed: LibreOffice's autocorrection changes
// a letter's case and turns straight quotes and hyphens into typographic ones as it goes.
bool showsTyped(char32_t shown, char32_t typed) {
    const auto fold = [](char32_t c) -> char32_t {
        if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
        if (c == 0x2018 || c == 0x2019 || c == 0x201A) return '\'';
        if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0xAB || c == 0xBB) return '"';
        if (c == 0x2013 || c == 0x2014) return '-';
        return c;
    };
    return fold(shown) == fold(typed);
}

// Gives each keycode one keysym on one level (NoSymbol: none at all), in one XKB request:
// clients read the mapping again once per request, and a browser takes up to 80 ms each time.
// The request covers the range between the first and the last keycode; the keys of the
// layout in between are sent back exactly as the server holds them (types, levels, groups),
// which the core request (XChangeKeyboardMapping) would not do.
void setKeys(Display* d, const std::map<KeyCode, KeySym>& changes) {
    if (changes.empty()) return;
    XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        throw PlatformError(PlatformError::Kind::keysUnusable, "the X server's keyboard description cannot be read");
    for (const auto& [code, ks] : changes) {
        int types[XkbNumKbdGroups] = {XkbOneLevelIndex};
        if (XkbChangeTypesOfKey(xkb, code, ks == NoSymbol ? 0 : 1, XkbGroup1Mask, types, nullptr) != Success) continue;
        if (ks == NoSymbol) continue;
        if (KeySym* syms = XkbResizeKeySyms(xkb, code, 1)) syms[0] = ks;
    }
    XkbMapChangesRec request{};
    request.changed = XkbKeySymsMask;
    request.first_key_sym = changes.begin()->first;
    request.num_key_syms = changes.rbegin()->first - changes.begin()->first + 1;
    XkbChangeMap(d, xkb, &request);
    XkbFreeKeyboard(xkb, 0, True);
    XSync(d, False);
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Without an answer to a ping: a wait long enough for a target to take in a new mapping,
// and for it to handle the keys sent (measured on browsers: up to 3 ms a key).
constexpr milliseconds mappingSettle{50};
milliseconds handlingTime(std::size_t actions) { return milliseconds(200) + milliseconds(3) * std::int64_t(actions); }
// After the answer to a ping, a client that asks for the new mapping asynchronously still
// has its reply to read.
constexpr milliseconds afterPong{5};
// The quiet time before and after a key that LibreOffice takes at once. Characters that come
// while more keys wait are collected and inserted once no key waits or after a timer of its
// own: before such a key the wait outlasts that timer (150 ms was not always enough, after a
// long text; one side alone never was); after it, a shorter wait lets the key be handled.
constexpr milliseconds beforeKeyTakenAtOnce{250};
constexpr milliseconds afterKeyTakenAtOnce{100};
// The characters before a key that LibreOffice takes at once, looked for in the field before
// that key is sent: enough to tell them from what was there before.
constexpr std::size_t shownTail = 8;
// How long they are waited for; past that the key goes anyway, as it would without a reader.
constexpr milliseconds shownLimit{1500};
constexpr milliseconds shownPoll{10};

}  // namespace

X11KeySender::X11KeySender() = default;

X11KeySender::~X11KeySender() {
    if (!m_display || m_bound.empty()) return;
    try {
        if (!_confirm(milliseconds(2000))) {
            const auto due = m_lastSend + handlingTime(m_lastCount);
            if (Clock::now() < due) std::this_thread::sleep_until(std::min(due, Clock::now() + milliseconds(2000)));
        }
        _release();
    } catch (...) {
    }
}

X11Display& X11KeySender::display() {
    if (!m_display) {
        m_display = std::make_unique<X11Display>();
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display->get(), &event, &error, &major, &minor)) {
            m_display.reset();
            throw PlatformError(PlatformError::Kind::keysUnusable,
                                "the X server offers no XTEST extension: keys cannot be sent");
        }
    }
    return *m_display;
}

void X11KeySender::_checkBindings() {
    Display* d = m_display->get();
    const Keymap map(d);
    for (auto it = m_bound.begin(); it != m_bound.end();) {
        if (map.at(it->second, 0) == it->first) {
            ++it;
        } else {
            m_lastUse.erase(it->second);
            it = m_bound.erase(it);
        }
    }
}

void X11KeySender::_bind(const std::vector<unsigned long>& keysyms, const std::vector<unsigned long>& keep) {
    Display* d = m_display->get();
    const Keymap map(d);
    // Keycodes that are empty, or ours and free to take (least recently used first).
    std::vector<KeyCode> free;
    for (int code = map.maxCode; code >= map.minCode; --code)
        if (map.empty(code)) free.push_back(KeyCode(code));
    std::vector<std::pair<std::uint64_t, KeySym>> reclaimable;
    for (const auto& [ks, code] : m_bound)
        if (std::find(keep.begin(), keep.end(), ks) == keep.end()) reclaimable.push_back({m_lastUse[code], ks});
    std::sort(reclaimable.begin(), reclaimable.end());

    std::map<KeyCode, KeySym> changes;
    std::size_t nextFree = 0, nextReclaim = 0;
    for (KeySym ks : keysyms) {
        KeyCode code = 0;
        if (nextFree < free.size()) {
            code = free[nextFree++];
        } else if (nextReclaim < reclaimable.size()) {
            const KeySym old = reclaimable[nextReclaim++].second;
            code = m_bound[old];
            m_bound.erase(old);
        } else {
            break;
        }
        changes[code] = ks;
        m_bound[ks] = code;
        m_lastUse[code] = 0;
    }
    setKeys(d, changes);
}

bool X11KeySender::_ping() {
    if (!m_target || !m_targetPings) return false;
    Display* d = m_display->get();
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window, to whoever listens for substructure changes.
    XSelectInput(d, root, SubstructureNotifyMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = m_target;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "_NET_WM_PING", False));
    e.xclient.data.l[1] = ++m_pingToken;
    e.xclient.data.l[2] = long(m_target);
    XSendEvent(d, m_target, False, NoEventMask, &e);
    XFlush(d);
    m_pingOpen = true;
    return true;
}

bool X11KeySender::_pong(milliseconds limit) {
    Display* d = m_display->get();
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MappingNotify) XRefreshKeyboardMapping(&e.xmapping);
            if (m_pingOpen && e.type == ClientMessage && e.xclient.message_type == protocols &&
                Atom(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == m_pingToken) {
                m_pingOpen = false;
                m_targetAnswered = true;
                XSelectInput(d, DefaultRootWindow(d), NoEventMask);
            }
        }
        if (!m_pingOpen) return true;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, int(std::min<std::int64_t>(left.count(), 50)));
    }
}

bool X11KeySender::_confirm(milliseconds limit) {
    // A fresh ping: its answer comes after every event sent before it.
    m_pingOpen = false;
    if (!_ping()) return false;
    if (_pong(limit)) return true;
    m_pingOpen = false;
    // Some clients list the protocol and never answer (Qt 6.4 here): fixed waits from now on.
    if (!m_targetAnswered) m_targetPings = false;
    return false;
}

void X11KeySender::_quiet(milliseconds quiet) {
    XSync(m_display->get(), False);
    // Handled by the target's event loop first (when it answers pings), then left alone.
    if (m_targetPings) _confirm(milliseconds(1000));
    std::this_thread::sleep_for(quiet);
}

void X11KeySender::_untilShown(const std::u32string& tail, milliseconds limit) {
    if (tail.empty() || !m_targetReadable) return;
    if (!m_fieldReader) m_fieldReader = std::make_unique<AtspiFocusProbe>();
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const std::optional<RawFocus> focus = m_fieldReader->read();
        if (!focus || !focus->text) {
            // No accessibility there: the quiet times alone keep the order.
            m_targetReadable = false;
            return;
        }
        const std::u32string shown = lastCharacters(focus->text->nearCaret, tail.size());
        if (std::equal(shown.begin(), shown.end(), tail.begin(), tail.end(), showsTyped)) return;
        if (Clock::now() + shownPoll > deadline) return;
        std::this_thread::sleep_for(shownPoll);
    }
}

void X11KeySender::_release() {
    if (m_bound.empty()) return;
    Display* d = m_display->get();
    const Keymap map(d);
    std::vector<KeyCode> codes;
    for (const auto& [ks, code] : m_bound)
        if (map.at(code, 0) == ks) codes.push_back(code);
    std::map<KeyCode, KeySym> changes;
    for (KeyCode code : codes) changes[code] = NoSymbol;
    setKeys(d, changes);
    m_bound.clear();
    m_lastUse.clear();
}

void X11KeySender::_releaseWhenRead() {
    if (m_bound.empty() || !QCoreApplication::instance()) return;
    if (!m_releaseTimer) {
        m_releaseTimer = std::make_unique<QTimer>();
        m_releaseTimer->setInterval(250);
        QObject::connect(m_releaseTimer.get(), &QTimer::timeout, [this] {
            const auto since = Clock::now() - m_lastSend;
            const auto handled = handlingTime(m_lastCount);
            // A target that never answered, still silent well after the keys, is taken for one
            // that never does; one that answered before is waited for, however slow.
            if (m_pingOpen && !_pong(milliseconds(0)) && !m_targetAnswered && since > handled + seconds(1)) {
                m_pingOpen = false;
                m_targetPings = false;
            }
            const bool read = m_targetPings ? !m_pingOpen : since > handled + seconds(2);
            // A target that never answers keeps the bindings until the next text or the end.
            if (read) _release();
            if (read || since > std::chrono::minutes(1)) m_releaseTimer->stop();
        });
    }
    m_releaseTimer->start();
}

void X11KeySender::send(const std::vector<KeyEvent>& events) {
    Display* d = display().get();
    const std::vector<Action> actions = actionsFor(events);
    if (actions.empty()) return;
    if (m_releaseTimer) m_releaseTimer->stop();
    _pong(milliseconds(0));  // what came since: mapping changes, a late answer

    const auto [target, pings] = focusedToplevel(d);
    if (target != m_target) {
        // Keys sent to the previous target may still wait there: confirm them before any
        // keycode changes, whatever window comes next.
        if (!m_bound.empty() && m_pingOpen) _pong(milliseconds(2000));
        m_pingOpen = false;
        m_target = target;
        m_targetCollects = collectsTypedCharacters(classOf(d, target));
        m_targetPings = pings;
        m_targetAnswered = false;
        m_targetReadable = true;
    }
    _checkBindings();

    const Keymap map(d);
    std::size_t capacity = m_bound.size();
    for (int code = map.minCode; code <= map.maxCode; ++code)
        if (map.empty(code)) ++capacity;
    const KeyCode shiftCode = map.placement(XK_Shift_L).first;

    // The layout's own keys for what it has; the rest goes through the pool.
    std::map<KeySym, std::pair<KeyCode, bool>> own;
    for (const Action& a : actions) {
        if (own.count(a.keysym) || m_bound.count(a.keysym)) continue;
        own[a.keysym] = map.placement(a.keysym);
    }
    const auto pooled = [&](KeySym ks) {
        const auto it = own.find(ks);
        return it == own.end() || !it->second.first;
    };

    bool sentWithBindings = false;
    KeyCode lastReleased = 0;
    // The characters typed since the last key taken at once, the last `shownTail` of them.
    std::u32string typedSince;
    std::size_t next = 0;
    while (next < actions.size()) {
        // As many of the coming actions as the pool can hold at once.
        std::vector<KeySym> needed;
        std::size_t end = next;
        for (; end < actions.size(); ++end) {
            const KeySym ks = actions[end].keysym;
            if (!pooled(ks) || std::find(needed.begin(), needed.end(), ks) != needed.end()) continue;
            if (needed.size() == capacity) break;
            needed.push_back(ks);
        }
        if (end == next) {
            // Not one spare keycode: this character cannot be typed on this keyboard.
            ++next;
            continue;
        }
        std::vector<KeySym> toBind;
        for (KeySym ks : needed)
            if (!m_bound.count(ks)) toBind.push_back(ks);
        if (!toBind.empty()) {
            std::size_t empties = capacity - m_bound.size();
            if (toBind.size() > empties && !m_lastUse.empty()) {
                // Keycodes to take back: the target must have handled the keys sent with them.
                if (!_confirm(milliseconds(10000))) std::this_thread::sleep_for(handlingTime(m_lastCount));
            }
            _bind(toBind, needed);
            // The target must hold the new mapping before the keys that use it come.
            if (_confirm(milliseconds(300)))
                std::this_thread::sleep_for(afterPong);
            else
                std::this_thread::sleep_for(mappingSettle);
        }
        for (std::size_t i = next; i < end; ++i) {
            const Action& a = actions[i];
            const bool quietAround = m_targetCollects && takenAtOnce(a.keysym);
            if (quietAround && !a.up && i > 0 && !takenAtOnce(actions[i - 1].keysym)) {
                _quiet(beforeKeyTakenAtOnce);
                // A busy LibreOffice may handle the character before long after it read it,
                // with the next key already waiting, and then collect it: the key taken at
                // once would overtake it. Its field shows when it went in.
                _untilShown(typedSince, shownLimit);
            }
            if (!a.up) {
                const char32_t c = takenAtOnce(a.keysym) ? 0 : characterOf(a.keysym);
                if (c) {
                    typedSince += c;
                    if (typedSince.size() > shownTail) typedSince.erase(0, 1);
                } else if (!isModifierKeysym(a.keysym)) {
                    typedSince.clear();
                }
            }
            KeyCode code = 0;
            bool shift = false;
            if (const auto b = m_bound.find(a.keysym); b != m_bound.end()) {
                code = b->second;
                m_lastUse[code] = ++m_uses;
                sentWithBindings = true;
            } else {
                std::tie(code, shift) = own[a.keysym];
                shift = shift && !isModifierKeysym(a.keysym);
            }
            if (!code) continue;
            // A press of the key just released, at the same server time, is taken for the
            // key's auto-repeat by some toolkits (LibreOffice's X11 one drops it): one
            // millisecond apart, it is a press of its own.
            const unsigned long delay = !a.up && code == lastReleased ? 1 : CurrentTime;
            lastReleased = a.up ? code : 0;
            if (shift && !a.up) XTestFakeKeyEvent(d, shiftCode, True, delay);
            XTestFakeKeyEvent(d, code, a.up ? False : True, shift ? CurrentTime : delay);
            if (shift && a.up) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
            if (m_targetCollects && !a.up && aheadOfKeyTakenAtOnce(actions, i)) {
                // LibreOffice inserts what it has collected at once only when no key waits
                // behind the character it handles, and otherwise on a timer of its own, which
                // a busy machine delays past the key taken at once. So the press of the last
                // character before such a key is handled alone, before its release is sent.
                XSync(d, False);
                _confirm(milliseconds(1000));
            }
            if (quietAround && a.up && i + 1 < actions.size()) _quiet(afterKeyTakenAtOnce);
        }
        XSync(d, False);
        m_lastCount = end;
        m_lastSend = Clock::now();
        next = end;
    }
    if (sentWithBindings) {
        // Released once the target has handled these keys, or kept for the next text.
        m_pingOpen = false;
        _ping();
        _releaseWhenRead();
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

KeySender::PasteKey X11KeySender::pasteKeyOfClass(const std::string& instance, const std::string& windowClass) {
    // Compared in lower case, instance and class alike (a terminal may be started under
    // another instance name).
    static const char* const xtermFamily[] = {"xterm", "uxterm",      "urxvt", "rxvt", "rxvt-unicode",
                                              "st",    "st-256color", "aterm", "eterm"};
    static const char* const terminals[] = {"gnome-terminal",
                                            "gnome-terminal-server",
                                            "xfce4-terminal",
                                            "lxterminal",
                                            "mate-terminal",
                                            "konsole",
                                            "tilix",
                                            "terminator",
                                            "kitty",
                                            "alacritty",
                                            "qterminal",
                                            "terminology",
                                            "sakura",
                                            "guake",
                                            "tilda",
                                            "kgx",
                                            "org.gnome.console",
                                            "ptyxis",
                                            "org.wezfurlong.wezterm",
                                            "wezterm",
                                            "roxterm",
                                            "deepin-terminal",
                                            "cool-retro-term",
                                            "io.elementary.terminal",
                                            "x-terminal-emulator"};
    const std::string names[] = {lowerCase(instance), lowerCase(windowClass)};
    const auto listed = [&](const auto& list) {
        return std::any_of(std::begin(names), std::end(names), [&](const std::string& name) {
            return std::find(std::begin(list), std::end(list), name) != std::end(list);
        });
    };
    if (listed(xtermFamily)) return PasteKey::none;
    if (listed(terminals)) return PasteKey::ctrlShiftV;
    return PasteKey::ctrlV;
}

KeySender::PasteKey X11KeySender::pasteKey() {
    if (!m_display) {
        m_display = X11Display::tryOpen();
        if (!m_display) return PasteKey::ctrlV;
    }
    Display* d = m_display->get();
    const auto [instance, windowClass] = classOf(d, focusedToplevel(d).first);
    return pasteKeyOfClass(instance, windowClass);
}

}  // namespace orvane
