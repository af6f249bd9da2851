#include "platform/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/platform_error.h"

namespace orvane {

namespace {

// A request about a window that went away meanwhile (the window in front closed while keys
// or a ping were on their way) fails with BadWindow, and Xlib's default handler would end
// the whole process. Every caller checks what it reads instead.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Display::X11Display() {
    XSetErrorHandler(ignoreError);
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw PlatformError(PlatformError::Kind::noDisplay,
                            "no X11 display: DISPLAY is not set (Wayland alone is not supported)");
    m_display = XOpenDisplay(name);
    if (!m_display)
        throw PlatformError(PlatformError::Kind::noDisplay,
                            std::string("the X11 display ") + name + " cannot be opened");
}

X11Display::~X11Display() {
    if (m_display) XCloseDisplay(m_display);
}

std::unique_ptr<X11Display> X11Display::tryOpen() {
    try {
        return std::make_unique<X11Display>();
    } catch (const PlatformError&) {
        return nullptr;
    }
}

unsigned long X11Display::root() const { return DefaultRootWindow(m_display); }

unsigned long X11Display::atom(const char* name) const { return XInternAtom(m_display, name, False); }

std::string X11Display::textProperty(unsigned long window, const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, window, atom(name), 0, 4096, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return {};
    std::string text;
    if (data && format == 8) text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

long X11Display::cardinalProperty(unsigned long window, const char* name, long fallback) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = fallback;
    if (XGetWindowProperty(m_display, window, atom(name), 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

}  // namespace orvane
