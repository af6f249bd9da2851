#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/errors.h"
#include "platform/windows/message_window.h"

namespace orvane {

// Another window holds the clipboard open; trying again a little later may succeed.
class ClipboardBusyError : public Error {
public:
    using Error::Error;
};

// Plain-text clipboard through the Win32 clipboard (CF_UNICODETEXT), owned by a hidden
// window of this object. One attempt per call: callers decide on retries.
class WindowsClipboard {
public:
    WindowsClipboard();

    // The clipboard's text, or none when it holds no text. Busy: ClipboardBusyError.
    std::optional<std::u16string> text();
    // Replaces the clipboard's content with `text`. Busy: ClipboardBusyError.
    void setText(const std::u16string& text);
    // GetClipboardSequenceNumber: changes whenever any program changes the clipboard.
    std::uint32_t sequenceNumber() const;

private:
    MessageWindow m_owner;
};

}  // namespace orvane
