#pragma once

#include "platform/clipboard.h"
#include "platform/windows/message_window.h"

namespace orvane {

// The Win32 clipboard, opened with a hidden window of this object as owner: text as
// CF_UNICODETEXT, and every format whose data is a global memory block (or an enhanced
// metafile) for putting the user's content back. One attempt per call: a clipboard that
// another window holds open throws ClipboardBusy and the caller decides on retries.
//
// Formats that are GDI handles without a copyable form are left out of `content`: CF_BITMAP,
// CF_PALETTE, CF_METAFILEPICT and their display variants, CF_OWNERDISPLAY, and the private
// and GDI object ranges (0x200-0x3FF). Windows derives CF_BITMAP again from CF_DIB and
// CF_METAFILEPICT from CF_ENHMETAFILE once those are back.
class WindowsClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    // Synchronous on Windows: the text is on the clipboard when the returned future exists.
    Future<void> setText(const std::string& text) override;
    ClipboardContent content() override;
    // Synchronous like setText.
    Future<void> setContent(const ClipboardContent& content) override;
    std::uint32_t sequenceNumber() override;

    // Whether the data of this format can be copied and put back.
    static bool isCopyable(UINT format);

    // The same as UTF-16, as Windows holds it.
    std::optional<std::wstring> wideText();
    void setWideText(const std::wstring& text);

private:
    MessageWindow m_owner;
};

}  // namespace orvane
