// The runner's Win32 side: the pill's window styles (it never takes the focus from the
// application in front), the theme read from the registry, the window mark, the arguments.
#include "win32_window.h"

#include "platform/windows/windows_foreground_window.h"
#include "platform/windows/windows_panel_window.h"
#include "target_window.h"
#include "win_test.h"

using namespace orvane;

namespace {

constexpr wchar_t personalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

HWND plainWindow(const wchar_t* title) {
    return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 10, 10, 360, 48, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

WIN_CHILD(editTarget) { return wintest::runEditTarget(args.at(0)); }

WIN_TEST(pillStyleNeverTakesTheFocus) {
    wintest::Child target("editTarget", {L"app in front"});
    HWND edit = wintest::findEdit(L"app in front");
    CHECK(edit != nullptr);
    HWND front = GetAncestor(edit, GA_ROOT);
    SetForegroundWindow(front);
    CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == front; }));

    HWND pill = plainWindow(L"orvane dictation");
    win32::applyPillStyle(pill);
    win32::applyFrameAttributes(pill, true);
    const LONG_PTR ex = GetWindowLongPtrW(pill, GWL_EXSTYLE);
    const LONG_PTR style = GetWindowLongPtrW(pill, GWL_STYLE);
    CHECK((ex & WS_EX_NOACTIVATE) != 0);
    CHECK((ex & WS_EX_TOOLWINDOW) != 0);
    CHECK((style & WS_POPUP) != 0);
    CHECK((style & WS_CAPTION) != WS_CAPTION);
    SetWindowPos(pill, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(pill, SW_SHOWNOACTIVATE);
    wintest::pump(300);
    CHECK(IsWindowVisible(pill));
    CHECK(GetForegroundWindow() == front);
    DestroyWindow(pill);
}

WIN_TEST(foregroundWindowIsTheTopLevelWindowInFront) {
    wintest::Child first("editTarget", {L"first in front"});
    wintest::Child second("editTarget", {L"second in front"});
    HWND one = GetAncestor(wintest::findEdit(L"first in front"), GA_ROOT);
    HWND two = GetAncestor(wintest::findEdit(L"second in front"), GA_ROOT);
    CHECK(one != nullptr && two != nullptr);
    WindowsForegroundWindow foreground;
    // A child that starts late may still take the front for itself: ask again until it holds.
    for (HWND front : {one, two, one}) {
        CHECK(wintest::waitUntil([&] {
            SetForegroundWindow(front);
            return foreground.current() == static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(front));
        }));
    }
}

WIN_TEST(themeFollowsTheAppModeValue) {
    HWND w = plainWindow(L"orvane");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme");
    CHECK(!win32::readAppMode().read);
    CHECK(!win32::applyTheme(w));  // nothing read: the default light title bar stays

    DWORD dark = 0;
    CHECK_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &dark, sizeof dark),
             LSTATUS(ERROR_SUCCESS));
    CHECK(win32::readAppMode().read);
    CHECK(win32::readAppMode().dark);
    CHECK(win32::applyTheme(w));

    DWORD light = 1;
    RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &light, sizeof light);
    CHECK(!win32::readAppMode().dark);
    // A value of the wrong type is not read.
    RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_SZ, L"0", 4);
    CHECK(!win32::readAppMode().read);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme");
    DestroyWindow(w);
}

WIN_TEST(markedWindowIsTheSettingsWindow) {
    WindowsPanelWindow settings(L"", L"orvane");
    HWND unmarked = plainWindow(L"orvane");
    CHECK(!settings.exists());  // a window titled "orvane" without the mark is someone else's
    HWND marked = plainWindow(L"orvane");
    win32::markWindow(marked);
    CHECK(win32::isMarked(marked));
    CHECK(!win32::isMarked(unmarked));
    CHECK(settings.find() == marked);
    DestroyWindow(marked);
    DestroyWindow(unmarked);
}

WIN_TEST(argumentsAreConvertedToUtf8) {
    CHECK_EQ(win32::argumentToUtf8(L"--panel", 7), std::string("--panel"));
    CHECK_EQ(win32::argumentToUtf8(L"Zoë 😀", 6), std::string("Zoë 😀"));
    const wchar_t lone[] = {L'a', wchar_t(0xD800), L'b'};
    CHECK_EQ(win32::argumentToUtf8(lone, 3), std::string());
}

WIN_TEST(windowsCarryTheExecutablesIcon) {
    // This program links the runner's resource script, so it carries the same icon.
    CHECK(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(win32::appIconResource), IMAGE_ICON, 0, 0,
                     LR_DEFAULTSIZE | LR_SHARED) != nullptr);
    HWND w = plainWindow(L"orvane");
    CHECK(win32::applyAppIcon(w));
    CHECK(SendMessageW(w, WM_GETICON, ICON_BIG, 0) != 0);
    CHECK(SendMessageW(w, WM_GETICON, ICON_SMALL, 0) != 0);
    DestroyWindow(w);
}
