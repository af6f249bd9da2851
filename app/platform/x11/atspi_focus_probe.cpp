#include "platform/x11/atspi_focus_probe.h"

// No Qt here: glib's headers and Qt's keywords do not mix.
#include <X11/Xlib.h>
#include <atspi/atspi.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/x11/x11_display.h"

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

// Between two looks for a focused element that is not there yet.
constexpr auto retryPause = std::chrono::milliseconds(20);

// g_object_unref on scope exit.
template <class T>
struct Ref {
    T* p = nullptr;
    explicit Ref(T* q = nullptr) : p(q) {}
    ~Ref() {
        if (p) g_object_unref(p);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p(o.p) { o.p = nullptr; }
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

struct ErrorGuard {
    GError* error = nullptr;
    ~ErrorGuard() {
        if (error) g_error_free(error);
    }
    GError** out() {
        if (error) g_clear_error(&error);
        return &error;
    }
    bool failed() const { return error != nullptr; }
};

constexpr int edit = 50004;
constexpr int document = 50030;
constexpr int window = 50032;
constexpr int pane = 50033;

int controlTypeFor(AtspiRole role, bool multiLine) {
    switch (role) {
    case ATSPI_ROLE_TEXT: return multiLine ? document : edit;
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_EDITBAR:
    case ATSPI_ROLE_TERMINAL: return edit;
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_EMAIL:
    case ATSPI_ROLE_DOCUMENT_PRESENTATION:
    case ATSPI_ROLE_DOCUMENT_SPREADSHEET: return document;
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON: return 50000;
    case ATSPI_ROLE_COMBO_BOX: return 50003;
    case ATSPI_ROLE_CHECK_BOX: return 50002;
    case ATSPI_ROLE_LINK: return 50005;
    case ATSPI_ROLE_IMAGE:
    case ATSPI_ROLE_ICON: return 50006;
    case ATSPI_ROLE_LIST_ITEM: return 50007;
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX: return 50008;
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU: return 50009;
    case ATSPI_ROLE_MENU_BAR: return 50010;
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM: return 50011;
    case ATSPI_ROLE_RADIO_BUTTON: return 50013;
    case ATSPI_ROLE_PAGE_TAB_LIST: return 50018;
    case ATSPI_ROLE_PAGE_TAB: return 50019;
    case ATSPI_ROLE_TOOL_BAR: return 50021;
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE: return 50023;
    case ATSPI_ROLE_TREE_ITEM: return 50024;
    case ATSPI_ROLE_GROUPING: return 50026;
    case ATSPI_ROLE_PUSH_BUTTON_MENU: return 50031;
    case ATSPI_ROLE_SLIDER: return 50015;
    case ATSPI_ROLE_SPIN_BUTTON: return 50016;
    case ATSPI_ROLE_TABLE: return 50036;
    case ATSPI_ROLE_TABLE_CELL: return 50029;
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_DIALOG: return window;
    default: return pane;
    }
}

// The text bodies of word processors and web pages: a paragraph of a document, an editable
// region of a page and the blocks inside it. A paragraph always holds document text; the
// others count as text only when they say whether they can be edited (EDITABLE or
// READ_ONLY), for a page is full of sections that are only layout.
bool isTextBody(AtspiRole role, bool statesTell) {
    switch (role) {
    case ATSPI_ROLE_PARAGRAPH: return true;
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_HEADING:
    case ATSPI_ROLE_ARTICLE:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_LANDMARK:
    case ATSPI_ROLE_PANEL: return statesTell;
    default: return false;
    }
}

// A text field that takes one line only. GTK, browsers and office suites say so with the
// SINGLE_LINE state; Qt never sets that state but marks every multi-line text MULTI_LINE,
// so an editable Qt text without it is a line edit.
template <class Has>
bool isSingleLine(AtspiAccessible* app, AtspiRole role, const Has& has) {
    if (has(ATSPI_STATE_SINGLE_LINE)) return true;
    if (role != ATSPI_ROLE_TEXT && role != ATSPI_ROLE_ENTRY && role != ATSPI_ROLE_PASSWORD_TEXT) return false;
    if (!has(ATSPI_STATE_EDITABLE) || has(ATSPI_STATE_MULTI_LINE)) return false;
    GError* error = nullptr;
    gchar* toolkit = atspi_accessible_get_toolkit_name(app, &error);
    if (error) g_error_free(error);
    const bool qt = toolkit && std::string_view(toolkit) == "Qt";
    g_free(toolkit);
    return qt;
}

std::string processNameOf(long pid) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    if (ec) return {};
    std::string name = exe.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The process of the top-level client window holding the input focus: -1 when no window
// on the way up tells its process (the keys still reach that window), none when no window
// has the focus at all.
std::optional<long> focusedPid(Display* d, const X11Display& x) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == x.root()) return std::nullopt;
    // A window manager that names the active window names none once the user clicks the
    // empty desktop, and parks the input focus on a window of its own (openbox: its check
    // window). Without a window manager the property is missing, not 0.
    if (x.cardinalProperty(x.root(), "_NET_ACTIVE_WINDOW", -1) == 0) return std::nullopt;
    // Walk up until a window tells its process.
    for (Window w = focus; w && w != x.root();) {
        const long pid = x.cardinalProperty(w, "_NET_WM_PID", -1);
        if (pid > 0) return pid;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        w = parent;
    }
    return -1;
}

// Depth-first search for the descendant in the FOCUSED state, within the deadline.
AtspiAccessible* findFocused(AtspiAccessible* node, Clock::time_point deadline, int depth) {
    if (Clock::now() > deadline || depth > 40) return nullptr;
    Ref<AtspiStateSet> states(atspi_accessible_get_state_set(node));
    if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED)) return g_object_ref(node);
    if (states && depth > 0 && !atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING)) return nullptr;
    ErrorGuard error;
    const gint count = atspi_accessible_get_child_count(node, error.out());
    if (error.failed()) return nullptr;
    for (gint i = 0; i < count && i < 5000; ++i) {
        Ref<AtspiAccessible> child(atspi_accessible_get_child_at_index(node, i, error.out()));
        if (!child) continue;
        if (AtspiAccessible* found = findFocused(child.get(), deadline, depth + 1)) return found;
    }
    return nullptr;
}

// The Collection interface finds it in one call where the toolkit offers it (GTK).
AtspiAccessible* findFocusedByCollection(AtspiAccessible* app) {
    Ref<AtspiCollection> collection(atspi_accessible_get_collection_iface(app));
    if (!collection) return nullptr;
    GArray* wanted = g_array_new(FALSE, FALSE, sizeof(gint));
    gint focused = ATSPI_STATE_FOCUSED;
    g_array_append_val(wanted, focused);
    Ref<AtspiStateSet> set(atspi_state_set_new(wanted));
    g_array_free(wanted, TRUE);
    Ref<AtspiMatchRule> rule(atspi_match_rule_new(set.get(), ATSPI_Collection_MATCH_ALL, nullptr,
                                                  ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE,
                                                  nullptr, ATSPI_Collection_MATCH_NONE, FALSE));
    ErrorGuard error;
    GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                   1, TRUE, error.out());
    AtspiAccessible* found = nullptr;
    if (matches) {
        if (matches->len > 0) found = g_object_ref(g_array_index(matches, AtspiAccessible*, 0));
        for (guint i = 0; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
        g_array_free(matches, TRUE);
    }
    return found;
}

// The text around the caret of an element with the Text interface; none without it or when a
// call fails. Offsets count characters, as AT-SPI does.
std::optional<FieldText> fieldTextOf(AtspiAccessible* element) {
    Ref<AtspiText> text(atspi_accessible_get_text_iface(element));
    if (!text) return std::nullopt;
    ErrorGuard error;
    const gint count = atspi_text_get_character_count(text.get(), error.out());
    if (error.failed() || count < 0) return std::nullopt;
    const gint caret = atspi_text_get_caret_offset(text.get(), error.out());
    const bool caretKnown = !error.failed() && caret >= 0 && caret <= count;
    FieldText field;
    field.length = count;
    gint from = std::max<gint>(0, count - gint(FieldText::wholeLimit)), to = count;
    if (caretKnown) {
        field.caret = caret;
        from = std::max<gint>(0, caret - gint(FieldText::window));
        to = caret;
    }
    gchar* chars = atspi_text_get_text(text.get(), from, to, error.out());
    if (error.failed() || !chars) {
        g_free(chars);
        return std::nullopt;
    }
    field.nearCaret = chars;
    g_free(chars);
    return field;
}

// Describes the focused element of the process's accessible application into `focus`;
// false when none is focused. `registered` tells whether the process has an application.
bool describeFocused(AtspiAccessible* desktop, long pid, Clock::time_point deadline, bool& registered,
                     RawFocus& focus) {
    ErrorGuard error;
    const gint apps = atspi_accessible_get_child_count(desktop, error.out());
    for (gint i = 0; i < apps && Clock::now() < deadline; ++i) {
        Ref<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop, i, error.out()));
        if (!app || long(atspi_accessible_get_process_id(app.get(), error.out())) != pid) continue;
        registered = true;
        AtspiAccessible* hit = findFocusedByCollection(app.get());
        if (!hit) hit = findFocused(app.get(), deadline, 0);
        Ref<AtspiAccessible> element(hit);
        if (!element) continue;  // a process may register more than one application
        const AtspiRole role = atspi_accessible_get_role(element.get(), error.out());
        Ref<AtspiStateSet> states(atspi_accessible_get_state_set(element.get()));
        auto has = [&](AtspiStateType s) { return states && atspi_state_set_contains(states.get(), s); };
        focus.controlType = controlTypeFor(role, has(ATSPI_STATE_MULTI_LINE));
        if (isTextBody(role, has(ATSPI_STATE_EDITABLE) || has(ATSPI_STATE_READ_ONLY))) focus.controlType = document;
        focus.singleLine = isSingleLine(app.get(), role, has);
        if (role == ATSPI_ROLE_TERMINAL) {
            focus.valueReadOnly = false;  // a terminal takes typed text though it is not EDITABLE
        } else if (focus.controlType == edit || focus.controlType == document) {
            focus.valueReadOnly = has(ATSPI_STATE_READ_ONLY) || !has(ATSPI_STATE_EDITABLE);
            // A password field's text is not ours to read (and shows only bullets).
            if (focus.valueReadOnly == false && role != ATSPI_ROLE_PASSWORD_TEXT)
                focus.text = fieldTextOf(element.get());
        }
        return true;
    }
    return false;
}

}  // namespace

AtspiFocusProbe::AtspiFocusProbe() = default;
AtspiFocusProbe::~AtspiFocusProbe() = default;

std::string AtspiFocusProbe::ownProcessName() { return processNameOf(getpid()); }

std::optional<RawFocus> AtspiFocusProbe::read() {
    if (!m_display) {
        m_display = X11Display::tryOpen();
        if (!m_display) return std::nullopt;
    }
    const std::optional<long> focused = focusedPid(m_display->get(), *m_display);
    if (!focused) {
        RawFocus nowhere;
        nowhere.noWindow = true;
        return nowhere;
    }
    const long pid = *focused;
    if (pid <= 0) return std::nullopt;
    if (pid == getpid()) return RawFocus{true, 0, std::nullopt, std::nullopt, {}};

    RawFocus focus{false, window, std::nullopt, std::nullopt, processNameOf(pid)};
    if (!m_atspiTried) {
        m_atspiTried = true;
        // Without a session bus there is no accessibility at all; libatspi would complain.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus && *bus) {
            m_atspiReady = atspi_init() <= 1;  // 1: already initialised
            atspi_set_timeout(timeoutMs, timeoutMs);
        }
    }
    if (!m_atspiReady) return focus;

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return focus;
    // While a key grab is active (the shortcut's key still held, or just let go), GTK
    // withdraws the FOCUSED state from its widgets and restores it a few milliseconds
    // after the grab ends. An application that is there but shows no focused element is
    // asked again, within the budget.
    for (;;) {
        bool registered = false;
        if (describeFocused(desktop.get(), pid, deadline, registered, focus)) return focus;
        if (!registered || Clock::now() + retryPause >= deadline) return focus;
        std::this_thread::sleep_for(retryPause);
    }
}

}  // namespace orvane
