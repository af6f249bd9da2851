#include "platform/x11/x11_clipboard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/async.h"
#include "platform/platform_error.h"

namespace orvane {

namespace {

// An xcb reply (or event), freed when it goes.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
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
        owned(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
        const xcb_atom_t clipboard = clipboardAtom(connection);
        if (clipboard == XCB_NONE) return;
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
            if ((e->response_type & 0x7f) == firstEvent + XCB_XFIXES_SELECTION_NOTIFY) ++count;
        }
        return count;
    }
};

// Qt stamps its selection ownership with the last server time it saw in an event. When
// another client took the clipboard after that (or its owner left since), the server
// ignores the request and Qt only warns. A property change on a window of Qt's own
// connection hands Qt the current server time just before it takes the clipboard, and
// the owner is checked afterwards.
struct X11Clipboard::Stamp : QAbstractNativeEventFilter {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    std::uint32_t idMask = 0;
    std::vector<std::shared_ptr<Promise<void>>> waiting;

    Stamp() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection()) return;
        connection = x11->connection();
        idMask = xcb_get_setup(connection)->resource_id_mask;
        clipboard = clipboardAtom(connection);
        if (clipboard == XCB_NONE) return;
        window = xcb_generate_id(connection);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(connection, 0, window, rootOf(connection), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Stamp() override {
        // Without the application, Qt's connection (and the window with it) is gone.
        if (window == XCB_NONE || !QCoreApplication::instance()) return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || waiting.empty()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->window != window)
            return false;
        // Qt reads the event's time after the filters; the waiters go on at the next turn.
        QTimer::singleShot(0, [promises = std::move(waiting)] {
            for (const auto& p : promises) p->set();
        });
        waiting.clear();
        return false;
    }

    // Completes once Qt has seen a server time taken now.
    Future<void> refresh() {
        if (window == XCB_NONE) return Future<void>::ready();
        auto promise = std::make_shared<Promise<void>>();
        waiting.push_back(promise);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(connection);
        return promise->future();
    }

    // Whether this process owns the clipboard now; true when it cannot be told.
    bool ownsClipboard() const {
        if (window == XCB_NONE) return true;
        const auto reply =
            owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr));
        // Windows of one client share the id bits outside its mask.
        return reply && reply->owner != XCB_NONE && (reply->owner & ~idMask) == (window & ~idMask);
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
    QClipboard* clipboard = qtClipboard();
    if (!m_stamp) m_stamp = std::make_unique<Stamp>();
    try {
        co_await withTimeout(m_stamp->refresh(), std::chrono::milliseconds(500));
    } catch (const TimeoutError&) {
        // Try with the time Qt has; the check below tells.
    }
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    if (!m_stamp->ownsClipboard()) throw PlatformError("the clipboard could not be taken from its owner");
}

std::uint32_t X11Clipboard::sequenceNumber() { return m_watch->poll(); }

}  // namespace orvane
