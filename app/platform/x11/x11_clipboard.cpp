#include "platform/x11/x11_clipboard.h"

#include <QString>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "core/async.h"
#include "platform/x11/x11_selection.h"

namespace orvane {

namespace {

// An xcb reply (or event), freed when it goes.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    // A null reply is allowed: unique_ptr does not call its deleter for null, and callers can test
    // the result.
    return {reply, &std::free};
}

xcb_atom_t clipboardAtom(xcb_connection_t* connection) {
    const auto atom = owned(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr));
    return atom ? atom->atom : XCB_NONE;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

// A connection of its own that only counts the owner changes of CLIPBOARD.
struct X11Clipboard::Watch {
    xcb_connection_t* connection = nullptr;
    std::uint8_t firstEvent = 0;
    // Stays at 1 when there is no display, so callers then see a clipboard that does not change.
    std::uint32_t count = 1;

    Watch() {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) return;
        connection = xcb_connect(name, nullptr);
        // xcb_connect returns an object even when it fails, and that object still has to be
        // released. The null pointer then switches poll off.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!ext || !ext->present) return;
        firstEvent = ext->first_event;
        // XFixes expects a client to negotiate the version before its other requests; the answer
        // itself is not used.
        owned(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
        const xcb_atom_t clipboard = clipboardAtom(connection);
        if (clipboard == XCB_NONE) return;
        // Losing the owner counts as well as gaining one: the last two masks cover an owner whose
        // window is destroyed or whose client disconnects.
        xcb_xfixes_select_selection_input(connection, rootOf(connection), clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
    }
    ~Watch() {
        if (connection) xcb_disconnect(connection);
    }

    std::uint32_t poll() {
        if (!connection) return count;
        // A round trip makes sure every change made before this call has arrived.
        owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        while (const auto e = owned(xcb_poll_for_event(connection))) {
            // The mask strips the flag for events sent by a client. Extension event numbers start
            // at a base given by the server: with a base of 87, both 87 and 215 (87 + 128) count.
            if ((e->response_type & 0x7f) == firstEvent + XCB_XFIXES_SELECTION_NOTIFY) ++count;
        }
        return count;
    }
};

X11Clipboard::X11Clipboard() : m_watch(std::make_unique<Watch>()) {}
X11Clipboard::~X11Clipboard() = default;

X11Selection& X11Clipboard::selection() {
    // Made on first use, so a clipboard asked only for its sequence number never creates one.
    if (!m_selection) m_selection = std::make_unique<X11Selection>();
    return *m_selection;
}

std::optional<std::string> X11Clipboard::text() {
    const std::chrono::milliseconds timeout(targetTimeoutMs);
    for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
        if (auto format = selection().read(target, timeout)) return std::move(format->data);
    }
    // STRING comes last because it holds Latin-1 only. Its bytes are converted: 0xE9 becomes the
    // UTF-8 pair 0xC3 0xA9.
    if (auto latin1 = selection().read("STRING", timeout))
        return QString::fromLatin1(latin1->data.data(), qsizetype(latin1->data.size())).toStdString();
    return std::nullopt;
}

Future<void> X11Clipboard::setText(const std::string& text) {
    ClipboardContent content;
    for (const char* target : {"UTF8_STRING", "TEXT", "text/plain;charset=utf-8", "text/plain"})
        content.formats.push_back({target, 0, "UTF8_STRING", 8, text});
    const QString wide = QString::fromStdString(text);
    // Tests UTF-16 units: é (U+00E9) passes, € (U+20AC) does not, and neither does a character
    // outside the basic plane, whose surrogates start at 0xD800.
    const bool latin1 = std::all_of(wide.begin(), wide.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1) content.formats.push_back({"STRING", 0, "STRING", 8, wide.toLatin1().toStdString()});
    return setContent(content);
}

ClipboardContent X11Clipboard::content() {
    return selection().readAll(std::chrono::milliseconds(targetTimeoutMs), std::chrono::milliseconds(contentTimeoutMs));
}

Future<void> X11Clipboard::setContent(const ClipboardContent& content) {
    X11Selection& selection = this->selection();
    selection.own(content);
    // LibreOffice, focused and the owner until now, pastes a copy of its own until it has asked
    // the new owner what it holds (on a busy machine that takes a while): what is placed here
    // is there for it once it has asked. A version that never asks is waited for a second.
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < 1000ms && selection.heldCopyMayBePasted(); waited += 10ms) co_await delay(10ms);
}

std::uint32_t X11Clipboard::sequenceNumber() { return m_watch->poll(); }

std::optional<std::uint32_t> X11Clipboard::placedReads() { return selection().readsByFocusedClient(); }

}  // namespace orvane
