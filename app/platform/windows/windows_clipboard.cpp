#include "platform/windows/windows_clipboard.h"

#include <cstring>

#include "platform/windows/clipboard_session.h"
#include "platform/windows/global_lock.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/windows_error.h"

namespace orvane {
namespace {

[[noreturn]] void throwBusy(const ClipboardSession& session) {
    throw ClipboardBusyError("the clipboard is held open by another program (Windows error " +
                             std::to_string(session.error()) + ")");
}

}  // namespace

WindowsClipboard::WindowsClipboard() = default;

std::optional<std::u16string> WindowsClipboard::text() {
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throwBusy(session);
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) WindowsError::throwLast("GetClipboardData");
    GlobalLock<char16_t> lock(data);
    if (!lock.data()) WindowsError::throwLast("GlobalLock");
    // The text ends at its first zero, or at the end of the block if a program left none.
    const char16_t* p = lock.data();
    SIZE_T n = 0;
    while (n < lock.count() && p[n] != u'\0') ++n;
    return std::u16string(p, n);
}

void WindowsClipboard::setText(const std::u16string& text) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t)));
    if (!block) WindowsError::throwLast("GlobalAlloc");
    {
        GlobalLock<char16_t> lock(block.get());
        if (!lock.data()) WindowsError::throwLast("GlobalLock");
        std::memcpy(lock.data(), text.data(), text.size() * sizeof(char16_t));
        lock.data()[text.size()] = u'\0';
    }
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throwBusy(session);
    if (!EmptyClipboard()) WindowsError::throwLast("EmptyClipboard");
    if (!SetClipboardData(CF_UNICODETEXT, block.get())) WindowsError::throwLast("SetClipboardData");
    block.release();  // the clipboard owns the block now
}

std::uint32_t WindowsClipboard::sequenceNumber() const { return GetClipboardSequenceNumber(); }

}  // namespace orvane
