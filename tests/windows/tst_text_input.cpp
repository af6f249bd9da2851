// Typing, pasting and copying into a real EDIT control of another process, through
// SendInput and the clipboard, and a clipboard held open by another process.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_error.h"
#include "platform/windows/windows_clipboard.h"
#include "platform/windows/windows_key_sender.h"
#include "target_window.h"
#include "win_test.h"

using namespace orvane;

namespace {

constexpr std::uint16_t keyUp = KeyEvent::keyUp, unicode = KeyEvent::unicode;

// The key events of typed text: one Return per line break, every UTF-16 unit as a Unicode
// key press (the order of the text inserter's `type`).
std::vector<KeyEvent> typed(const std::wstring& text) {
    std::vector<KeyEvent> out;
    for (char16_t c : text) {
        if (c == u'\n') {
            out.push_back({0, 0, VK_RETURN});
            out.push_back({keyUp, 0, VK_RETURN});
        } else {
            out.push_back({unicode, std::uint16_t(c), 0});
            out.push_back({std::uint16_t(unicode | keyUp), std::uint16_t(c), 0});
        }
    }
    return out;
}

std::vector<KeyEvent> ctrlPlus(std::uint16_t vk) {
    return {{0, 0, VK_CONTROL}, {0, 0, vk}, {keyUp, 0, vk}, {keyUp, 0, VK_CONTROL}};
}

struct Target {
    explicit Target(const wchar_t* title) : child("editTarget", {title}), title(title) {
        edit = wintest::findEdit(title);
        CHECK(edit != nullptr);
        HWND top = GetAncestor(edit, GA_ROOT);
        SetForegroundWindow(top);
        CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == top; }));
        wintest::pump(200);  // let the target's focus settle
    }
    std::wstring text(const std::wstring& expected, DWORD ms = 5000) const {
        std::wstring got;
        wintest::waitUntil([&] { return (got = wintest::editText(edit)) == expected; }, ms);
        return got;
    }
    wintest::Child child;
    std::wstring title;
    HWND edit = nullptr;
};

// Another process opens the clipboard and keeps it open for the given milliseconds; it signals
// the named event once it holds it.
constexpr wchar_t holdingEvent[] = L"orvane_test_clipboard_held";

}  // namespace

WIN_CHILD(editTarget) { return wintest::runEditTarget(args.at(0)); }

WIN_CHILD(holdClipboard) {
    HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, holdingEvent);
    if (!OpenClipboard(nullptr)) return 3;
    SetEvent(held);
    Sleep(DWORD(std::stoul(args.at(0))));
    CloseClipboard();
    CloseHandle(held);
    return 0;
}

WIN_TEST(typesUnicodeAndLineBreaksIntoAnotherProcess) {
    Target target(L"typing target");
    WindowsKeySender keyboard;
    // Accents, a character outside the basic plane (two UTF-16 units) and a line break.
    keyboard.send(typed(L"Grüße, ça coûte 5 €\nzweite Zeile 😀 Ω"));
    CHECK_EQ(target.text(L"Grüße, ça coûte 5 €\r\nzweite Zeile 😀 Ω"),
             std::wstring(L"Grüße, ça coûte 5 €\r\nzweite Zeile 😀 Ω"));
}

WIN_TEST(pastesWithCtrlVAndRestoresTheClipboard) {
    Target target(L"paste target");
    WindowsClipboard clipboard;
    WindowsKeySender keyboard;
    clipboard.setWideText(L"the user's own text");

    // paste: read, put the dictation on the clipboard, Ctrl+V, put the user's text back later.
    auto before = clipboard.wideText();
    CHECK(before.has_value());
    clipboard.setWideText(L"dictée collée – 😀");
    keyboard.send(ctrlPlus('V'));
    CHECK_EQ(target.text(L"dictée collée – 😀"), std::wstring(L"dictée collée – 😀"));
    wintest::pump(400);
    clipboard.setWideText(*before);
    CHECK_EQ(clipboard.text().value_or("<none>"), std::string("the user's own text"));
    // The target keeps what it pasted.
    CHECK_EQ(wintest::editText(target.edit), std::wstring(L"dictée collée – 😀"));
}

WIN_TEST(copySelectionSeesTheSequenceNumberChange) {
    Target target(L"copy target");
    WindowsClipboard clipboard;
    WindowsKeySender keyboard;
    keyboard.send(typed(L"un mot sélectionné"));
    CHECK_EQ(target.text(L"un mot sélectionné"), std::wstring(L"un mot sélectionné"));
    clipboard.setWideText(L"earlier");

    // Nothing selected: Ctrl+C leaves the clipboard alone, the sequence number stays.
    SendMessageW(target.edit, EM_SETSEL, 0, 0);
    auto seq = clipboard.sequenceNumber();
    keyboard.send(ctrlPlus('C'));
    wintest::pump(300);
    CHECK_EQ(clipboard.sequenceNumber(), seq);
    CHECK_EQ(clipboard.wideText().value_or(L""), std::wstring(L"earlier"));

    // Seven characters selected: the number changes and the clipboard holds them.
    SendMessageW(target.edit, EM_SETSEL, 7, 18);
    seq = clipboard.sequenceNumber();
    keyboard.send(ctrlPlus('C'));
    int polls = 0;
    while (clipboard.sequenceNumber() == seq && polls++ < 60) wintest::pump(25);
    CHECK(clipboard.sequenceNumber() != seq);
    wintest::pump(40);
    CHECK_EQ(clipboard.wideText().value_or(L""), std::wstring(L"sélectionné"));
}

WIN_TEST(modifierStateFollowsSentKeys) {
    WindowsKeySender keyboard;
    for (std::uint16_t key : {vk::control, vk::menu, vk::shift, vk::lwin, vk::rwin}) CHECK(!keyboard.isKeyDown(key));
    keyboard.send({{0, 0, vk::control}, {0, 0, vk::shift}});
    CHECK(wintest::waitUntil([&] { return keyboard.isKeyDown(VK_CONTROL) && keyboard.isKeyDown(VK_SHIFT); }, 2000));
    keyboard.send({{keyUp, 0, vk::shift}, {keyUp, 0, vk::control}});
    CHECK(wintest::waitUntil([&] { return !keyboard.isKeyDown(VK_CONTROL) && !keyboard.isKeyDown(VK_SHIFT); }, 2000));
}

WIN_TEST(clipboardHeldByAnotherProcessIsBusyThenFree) {
    WindowsClipboard clipboard;
    clipboard.setWideText(L"kept");
    orvane::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, holdingEvent));
    wintest::Child holder("holdClipboard", {L"600"});
    CHECK_EQ(WaitForSingleObject(held.get(), 30000), DWORD(WAIT_OBJECT_0));

    CHECK_THROWS(clipboard.text(), ClipboardBusy);
    CHECK_THROWS(clipboard.setWideText(L"lost?"), ClipboardBusy);
    // Through the interface the failure travels in the future.
    CHECK(clipboard.setText("lost?").hasError());

    CHECK_EQ(holder.wait(30000), 0L);
    // Nothing was lost: the text from before the busy spell is still there.
    CHECK_EQ(clipboard.wideText().value_or(L""), std::wstring(L"kept"));
}

WIN_TEST(clipboardWithoutTextReadsAsNone) {
    WindowsClipboard clipboard;
    clipboard.setWideText(L"x");
    CHECK(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    CHECK(!clipboard.wideText().has_value());
}

namespace {

// Puts raw blocks on the clipboard as another program would.
void putRaw(const std::vector<std::pair<UINT, std::string>>& formats) {
    CHECK(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        CHECK(SetClipboardData(format, block) != nullptr);
    }
    CloseClipboard();
}

std::string rawBytes(UINT format, std::size_t size) {
    CHECK(OpenClipboard(nullptr));
    std::string bytes;
    if (HANDLE data = GetClipboardData(format)) {
        const char* p = static_cast<const char*>(GlobalLock(data));
        if (p) bytes.assign(p, std::min<std::size_t>(size, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

}  // namespace

// A picture and rich text copied by the user survive a paste: every copyable format comes
// back with its bytes, and the system derives the bitmap handle again from the DIB.
WIN_TEST(everyFormatComesBackAfterAPaste) {
    WindowsClipboard clipboard;
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    // A 2x2 24-bit DIB: the header, then two rows of 2 pixels padded to 8 bytes.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    dib += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16);
    const std::string fragment =
        "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:0000000071\r\n"
        "EndFragment:0000000090\r\n<b>gras \xC3\xA9</b>";
    putRaw({{CF_DIB, dib}, {html, fragment}});

    const ClipboardContent before = clipboard.content();
    CHECK(!before.empty());
    const auto named = std::find_if(before.formats.begin(), before.formats.end(),
                                    [](const auto& f) { return f.name == "HTML Format"; });
    CHECK(named != before.formats.end());
    for (const auto& format : before.formats) CHECK(WindowsClipboard::isCopyable(format.id));

    // The paste: the dictation replaces everything, then what was there is put back.
    clipboard.setWideText(L"dictée");
    CHECK(!IsClipboardFormatAvailable(CF_DIB));
    CHECK(!clipboard.setContent(before).hasError());

    CHECK(clipboard.content() == before);
    CHECK_EQ(rawBytes(CF_DIB, dib.size()), dib);
    CHECK_EQ(rawBytes(html, fragment.size()), fragment);
    CHECK(IsClipboardFormatAvailable(CF_BITMAP));
    CHECK(!clipboard.text().has_value());
}
