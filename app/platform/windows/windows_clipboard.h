#pragma once

#include "platform/clipboard.h"
#include "platform/windows/message_window.h"

namespace orvane {

// Plain text on the Win32 clipboard (CF_UNICODETEXT), opened with a hidden window of this
// object as owner. One attempt per call: a clipboard that another window holds open throws
// ClipboardBusy and the caller decides on retries.
class WindowsClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    // Synchronous on Windows: the text is on the clipboard when the returned future exists.
    Future<void> setText(const std::string& text) override;
    std::uint32_t sequenceNumber() override;

    // The same as UTF-16, as Windows holds it.
    std::optional<std::wstring> wideText();
    void setWideText(const std::wstring& text);

private:
    MessageWindow m_owner;
};

}  // namespace orvane
