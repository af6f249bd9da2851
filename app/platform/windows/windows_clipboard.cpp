#include "platform/windows/windows_clipboard.h"

#include <cstring>

#include "platform/platform_error.h"
#include "platform/windows/clipboard_session.h"
#include "platform/windows/global_lock.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/wide_string.h"

namespace orvane {
namespace {

[[noreturn]] void fail(const char* call) {
    throw PlatformError(std::string("clipboard: ") + call + " failed with Windows error " +
                        std::to_string(GetLastError()));
}

}  // namespace

std::optional<std::wstring> WindowsClipboard::wideText() {
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throw ClipboardBusy();
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) fail("GetClipboardData");
    GlobalLock<wchar_t> lock(data);
    if (!lock.data()) fail("GlobalLock");
    // The text ends at its first zero, or at the end of the block if a program left none.
    const wchar_t* p = lock.data();
    SIZE_T n = 0;
    while (n < lock.count() && p[n] != L'\0') ++n;
    return std::wstring(p, n);
}

void WindowsClipboard::setWideText(const std::wstring& text) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    if (!block) fail("GlobalAlloc");
    {
        GlobalLock<wchar_t> lock(block.get());
        if (!lock.data()) fail("GlobalLock");
        std::memcpy(lock.data(), text.data(), text.size() * sizeof(wchar_t));
        lock.data()[text.size()] = L'\0';
    }
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throw ClipboardBusy();
    if (!EmptyClipboard()) fail("EmptyClipboard");
    if (!SetClipboardData(CF_UNICODETEXT, block.get())) fail("SetClipboardData");
    block.release();  // the clipboard owns the block now
}

std::optional<std::string> WindowsClipboard::text() {
    auto wide = wideText();
    if (!wide) return std::nullopt;
    return toUtf8(*wide);
}

Future<void> WindowsClipboard::setText(const std::string& text) {
    try {
        setWideText(toWide(text));
        return Future<void>::ready();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
}

std::uint32_t WindowsClipboard::sequenceNumber() { return GetClipboardSequenceNumber(); }

}  // namespace orvane
