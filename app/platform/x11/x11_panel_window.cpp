/*
 * Finds a window by class and title in the X window tree, then raises it or asks it to close
 * through client messages. Each operation searches afresh, so no window id is kept between calls;
 * only the display connection is, opened on first use. Without a display or a match the lookup
 * gives 0, and showing or closing does nothing.
 */
#include "platform/x11/x11_panel_window.h"

// Qt before Xlib, whose macros (CursorShape, None...) break Qt's headers.
#include "platform/window_names.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11/x11_display.h"
#include <cstring>
#include <string>

namespace orvane {

namespace {

bool hasClass(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    const bool match = (hint.res_name && std::strcmp(hint.res_name, windowClassName) == 0) ||
                       (hint.res_class && std::strcmp(hint.res_class, windowClassName) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

std::string titleOf(const X11Display& x, Window w) {
    std::string title = x.textProperty(w, "_NET_WM_NAME");
    if (title.empty()) title = x.textProperty(w, "WM_NAME");
    return title;
}

// Client windows sit directly under the root or one level down in a window manager frame.
Window search(const X11Display& x, Window parent, int depth) {
    Display* d = x.get();
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (hasClass(d, children[i]) && titleOf(x, children[i]) == panelWindowTitle) found = children[i];
    }
    // This level's windows are all checked before any subtree. Depth 0 looks at the root's
    // children and depth 2 is the last to be listed, so a match can lie up to three levels below
    // the root.
    for (unsigned int i = 0; i < count && !found && depth < 2; ++i) found = search(x, children[i], depth + 1);
    if (children) XFree(children);
    return found;
}

// A nonzero mask sends the event to the root, where the window manager listens, with `w` still
// naming the window meant; zero sends it to the client that created `w`.
void sendClientMessage(const X11Display& x, Window w, const char* type, long l0, long l1, long mask) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = x.atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    XSendEvent(x.get(), mask ? x.root() : w, False, mask, &e);
}

}  // namespace

X11PanelWindow::X11PanelWindow() = default;
X11PanelWindow::~X11PanelWindow() = default;

unsigned long X11PanelWindow::find() {
    if (!m_display) {
        m_display = X11Display::tryOpen();
        if (!m_display) return 0;
    }
    return search(*m_display, m_display->root(), 0);
}

bool X11PanelWindow::exists() { return find() != 0; }

void X11PanelWindow::show() {
    const Window w = find();
    if (!w) return;
    // A nonzero result from find() means m_display is set.
    Display* d = m_display->get();
    XMapRaised(d, w);  // restores an iconified window
    sendClientMessage(*m_display, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime,
                      SubstructureRedirectMask | SubstructureNotifyMask);
    XFlush(d);
}

void X11PanelWindow::close() {
    const Window w = find();
    if (!w) return;
    sendClientMessage(*m_display, w, "WM_PROTOCOLS", static_cast<long>(m_display->atom("WM_DELETE_WINDOW")),
                      CurrentTime, NoEventMask);
    XFlush(m_display->get());
}

}  // namespace orvane
