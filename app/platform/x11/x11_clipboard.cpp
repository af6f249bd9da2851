#include "platform/x11/x11_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

#include "platform/platform_error.h"

namespace orvane {

// A connection of its own that only counts the owner changes of CLIPBOARD.
struct X11Clipboard::Watch {
    xcb_connection_t* connection = nullptr;
    std::uint8_t firstEvent = 0;
    std::uint32_t count = 1;

    Watch() {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) return;
        connection = xcb_connect(name, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!ext || !ext->present) return;
        firstEvent = ext->first_event;
        free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
        if (!atom) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_xfixes_select_selection_input(connection, root, atom->atom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        free(atom);
        xcb_flush(connection);
    }
    ~Watch() {
        if (connection) xcb_disconnect(connection);
    }

    std::uint32_t poll() {
        if (!connection) return count;
        // A round trip makes sure every change made before this call has arrived.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection)) {
            if ((e->response_type & 0x7f) == firstEvent + XCB_XFIXES_SELECTION_NOTIFY) ++count;
            free(e);
        }
        return count;
    }
};

namespace {

QClipboard* qtClipboard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw PlatformError("the clipboard needs a running graphical application");
    return QGuiApplication::clipboard();
}

}  // namespace

X11Clipboard::X11Clipboard() : m_watch(std::make_unique<Watch>()) {}
X11Clipboard::~X11Clipboard() = default;

std::optional<std::string> X11Clipboard::text() {
    const QMimeData* data = qtClipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

Future<void> X11Clipboard::setText(const std::string& text) {
    qtClipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
    return Future<void>::ready();
}

std::uint32_t X11Clipboard::sequenceNumber() { return m_watch->poll(); }

}  // namespace orvane
