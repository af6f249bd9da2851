#pragma once

// A connection of our own to the X server, closed when the owner goes. Each X11 service
// holds one, so that events and errors of one never reach another.

#include <memory>
#include <string>

struct _XDisplay;

namespace orvane {

class X11Display {
public:
    // Opens $DISPLAY. Throws PlatformError when there is no display.
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    _XDisplay* get() const { return m_display; }
    unsigned long root() const;

    // An atom by name (created when missing).
    unsigned long atom(const char* name) const;
    // A window property of type UTF8_STRING, STRING or CARDINAL read as text / number.
    std::string textProperty(unsigned long window, const char* name) const;
    long cardinalProperty(unsigned long window, const char* name, long fallback) const;

    // Opens a display, or none when there is no display to open.
    static std::unique_ptr<X11Display> tryOpen();

private:
    _XDisplay* m_display = nullptr;
};

}  // namespace orvane
