#include "native_host.h"

#include "platform/x11/media_backend.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace orvane::runner {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

}  // namespace

struct NativeHost::State {};

NativeHost::NativeHost() : m_state(nullptr) {
    // Blocks of 128 KiB and more (a dictation's audio, its WAV copy, a long answer) get
    // pages of their own, given back when they are freed, and free memory at the top of the
    // heap goes back from 128 KiB. By default the allocator raises both limits after the
    // first large block is freed, and the pill then keeps the memory of its longest
    // dictation for good (4 MB more after one of 60 s).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

NativeHost::~NativeHost() = default;

QStringList NativeHost::arguments(int argc, char** argv) const {
    // Arguments arrive as bytes; the system's encoding is UTF-8.
    std::vector<std::string> bytes;
    for (int i = 1; i < argc; ++i) bytes.emplace_back(argv[i]);
    return decodeArguments(bytes);
}

void NativeHost::applicationCreated(QCoreApplication&) {}

// The window flags give the pill its X11 type, stacking and input hints. Keeping it out of
// taskbars and pagers takes two more window states, set before the window is mapped (the
// toolkit keeps states it does not manage when it maps the window).
void NativeHost::decorate(QWidget& window, ProcessKind kind) {
    // The settings window plays recordings; the pill records and plays its sounds without a
    // media player, on the default backend.
    if (kind == ProcessKind::panel) chooseMediaBackend();
    if (kind != ProcessKind::pill) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;  // not on X11
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t states[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window.winId()),
                        atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}

}  // namespace orvane::runner
