#include "platform/windows/windows_clipboard.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/platform_error.h"
#include "platform/windows/clipboard_session.h"
#include "platform/windows/global_lock.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/wide_string.h"

namespace orvane {
namespace {

[[noreturn]] void fail(const char* call) {
    throw PlatformError(
        PlatformError::Kind::clipboardUnusable,
        std::string("clipboard: ") + call + " failed with Windows error " + std::to_string(GetLastError()));
}

}  // namespace

std::optional<std::wstring> WindowsClipboard::wideText() {
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throw ClipboardBusy();
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    // The handle stays the clipboard's property, so the data is locked and copied out but never
    // freed here.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) fail("GetClipboardData");
    GlobalLock<wchar_t> lock(data);
    if (!lock.data()) fail("GlobalLock");
    // The text ends at its first zero, or at the end of the block if a program left none.
    const wchar_t* p = lock.data();
    // Counts in wchar_t: a block holding 'a', 'b', 0, 'x' stops at n = 2 and yields "ab".
    SIZE_T n = 0;
    while (n < lock.count() && p[n] != L'\0') ++n;
    return std::wstring(p, n);
}

void WindowsClipboard::setWideText(const std::wstring& text) {
    // SetClipboardData needs movable memory. The extra element holds the closing zero: "ab" takes
    // 3 * 2 = 6 bytes, with the zero at index 2.
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    if (!block) fail("GlobalAlloc");
    {
        // The inner scope ends the lock before the block is handed over, as SetClipboardData
        // requires unlocked memory.
        GlobalLock<wchar_t> lock(block.get());
        if (!lock.data()) fail("GlobalLock");
        std::memcpy(lock.data(), text.data(), text.size() * sizeof(wchar_t));
        lock.data()[text.size()] = L'\0';
    }
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throw ClipboardBusy();
    // Emptying also makes the window that opened the clipboard its owner, which has to happen
    // before SetClipboardData.
    if (!EmptyClipboard()) fail("EmptyClipboard");
    // On failure the block is not released from its GlobalMemory, since Windows takes ownership
    // only when the call succeeds.
    if (!SetClipboardData(CF_UNICODETEXT, block.get())) fail("SetClipboardData");
    block.release();  // the clipboard owns the block now
}

std::optional<std::string> WindowsClipboard::text() {
    auto wide = wideText();
    // None means that no text format is present; an empty text on the clipboard comes back as an
    // empty string instead.
    if (!wide) return std::nullopt;
    return toUtf8(*wide);
}

Future<void> WindowsClipboard::setText(const std::string& text) {
    // The conversion sits inside the try as well, so its errors also reach the caller through the
    // future.
    try {
        setWideText(toWide(text));
        return Future<void>::ready();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
}

bool WindowsClipboard::isCopyable(UINT format) {
    switch (format) {
    case CF_BITMAP:
    case CF_METAFILEPICT:
    case CF_PALETTE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE: return false;
    // Zero is no format: it ends an enumeration and is what a failed registration returns. CF_DIB
    // (8) and registered formats (0xC000 and up) pass, while 0x0300 falls in the excluded range.
    default: return format != 0 && !(format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST);
    }
}

ClipboardContent WindowsClipboard::content() {
    ClipboardSession session(m_owner.hwnd());
    if (!session.isOpen()) throw ClipboardBusy();
    ClipboardContent content;
    // Passing 0 starts the enumeration and each format leads to the next. Formats that Windows can
    // synthesize from the present ones are listed too.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (!isCopyable(format)) continue;
        wchar_t name[256] = {};
        // Predefined formats have no registered name, so the call returns 0 and the name stays
        // empty; `setContent` then goes by the number.
        const int length = GetClipboardFormatNameW(format, name, 256);
        const std::wstring wideName(name, std::size_t(std::max(length, 0)));
        // OLE's own entries point at the data object of the program that copied; OLE only
        // trusts them from its own clipboard window.
        if (wideName == L"DataObject" || wideName == L"Ole Private Data" || wideName == L"OleClipboardPersistOnFlush")
            continue;
        // A format the owner fails to render now is left out, like one that cannot be copied.
        HANDLE data = GetClipboardData(format);
        if (!data) continue;
        std::string bytes;
        if (format == CF_ENHMETAFILE) {
            // An enhanced metafile is a GDI handle, not global memory, so its bits are fetched in
            // two calls: one for the size, one for the data.
            const UINT size = GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), 0, nullptr);
            if (size == 0) continue;
            bytes.resize(size);
            GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), size, reinterpret_cast<BYTE*>(bytes.data()));
        } else {
            GlobalLock<char> lock(data);
            if (!lock.data()) continue;
            bytes.assign(lock.data(), lock.count());
        }
        content.formats.push_back({toUtf8(wideName), format, std::string(), 8, std::move(bytes)});
    }
    return content;
}

Future<void> WindowsClipboard::setContent(const ClipboardContent& content) {
    try {
        // Every block is ready before the clipboard is emptied, so a failing allocation
        // leaves the clipboard as it was.
        std::vector<std::pair<UINT, GlobalMemory>> blocks;
        using Metafile = std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, decltype(&DeleteEnhMetaFile)>;
        std::vector<std::pair<UINT, Metafile>> metafiles;
        std::string refused;
        for (const ClipboardContent::Format& format : content.formats) {
            // Registered formats are found again by name: the number belongs to this session.
            UINT id = format.id;
            if (!format.name.empty()) id = RegisterClipboardFormatW(toWide(format.name).c_str());
            if (id == 0 || !isCopyable(id)) continue;
            if (id == CF_ENHMETAFILE) {
                Metafile metafile(
                    SetEnhMetaFileBits(UINT(format.data.size()), reinterpret_cast<const BYTE*>(format.data.data())),
                    &DeleteEnhMetaFile);
                if (!metafile) fail("SetEnhMetaFileBits");
                metafiles.emplace_back(id, std::move(metafile));
                continue;
            }
            GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, format.data.size()));
            if (!block) fail("GlobalAlloc");
            {
                GlobalLock<char> lock(block.get());
                if (!lock.data()) fail("GlobalLock");
                std::memcpy(lock.data(), format.data.data(), format.data.size());
            }
            blocks.emplace_back(id, std::move(block));
        }
        ClipboardSession session(m_owner.hwnd());
        if (!session.isOpen()) throw ClipboardBusy();
        if (!EmptyClipboard()) fail("EmptyClipboard");
        for (auto& [id, block] : blocks) {
            if (SetClipboardData(id, block.get()))
                block.release();  // the clipboard owns the block now
            else
                refused += " " + std::to_string(id);
        }
        for (auto& [id, metafile] : metafiles) {
            if (SetClipboardData(id, metafile.get()))
                metafile.release();
            else
                refused += " " + std::to_string(id);
        }
        if (!refused.empty())
            throw PlatformError(PlatformError::Kind::clipboardUnusable, "clipboard: formats refused:" + refused);
        return Future<void>::ready();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
}

// Needs no open clipboard, so it works even while another program holds it; Windows changes the
// number whenever the content changes.
std::uint32_t WindowsClipboard::sequenceNumber() { return GetClipboardSequenceNumber(); }

}  // namespace orvane
