#pragma once

#include <windows.h>

namespace orvane {

// Holds the clipboard open for the scope. Opening fails while another window holds it,
// which is what makes a clipboard "busy"; `isOpen()` tells, and `error()` keeps the code.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner)
        : m_open(OpenClipboard(owner) != FALSE), m_error(m_open ? 0 : GetLastError()) {}
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() {
        if (m_open) CloseClipboard();
    }
    bool isOpen() const { return m_open; }
    DWORD error() const { return m_error; }

private:
    bool m_open;
    DWORD m_error;
};

}  // namespace orvane
