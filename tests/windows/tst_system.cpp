// Shortcuts, the instance lock, DPAPI, the settings window, process names and idle time,
// each across real processes where the behaviour is about other processes.
#include <string>

#include "handoff/instance_names.h"
#include "platform/instance_lock.h"
#include "platform/windows/wide_string.h"
#include "platform/windows/windows_hotkey_service.h"
#include "platform/windows/windows_idle_clock.h"
#include "platform/windows/windows_instance_lock.h"
#include "platform/windows/windows_key_sender.h"
#include "platform/windows/windows_panel_window.h"
#include "platform/windows/windows_process.h"
#include "platform/windows/windows_secret_protector.h"
#include "win_test.h"

using namespace orvane;

namespace {

constexpr wchar_t hotkeyHeld[] = L"orvane_test_hotkey_held";
constexpr std::uint16_t f9 = 120;

std::vector<KeyEvent> press(std::initializer_list<std::uint16_t> keys) {
    std::vector<KeyEvent> out;
    for (auto k : keys) out.push_back({KeyEvent::keyDown, 0, k});
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) out.push_back({KeyEvent::keyUp, 0, *it});
    return out;
}

// Runs the message loop, handing every message to the service, until `done` or `ms` pass.
bool loopUntil(WindowsHotkeyService& service, const bool& done, DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    while (!done && GetTickCount() - start < ms) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (service.handleMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done;
}

}  // namespace

// Holds Ctrl+Alt+F9 and exits 0 once it has been pressed, 2 when it was never pressed.
WIN_CHILD(holdHotkey) {
    WindowsHotkeyService service;
    bool pressed = false;
    if (!service.registerHotkey(mod::control | mod::alt, f9, [&] { pressed = true; })) return 3;
    UniqueHandle held(OpenEventW(EVENT_MODIFY_STATE, FALSE, hotkeyHeld));
    SetEvent(held.get());
    return loopUntil(service, pressed, 20000) ? 0 : 2;
}

WIN_CHILD(takeLock) { return WindowsInstanceLock().acquire(wintest::utf8(args.at(0))) ? 0 : 1; }

WIN_CHILD(panelWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(h, m, w, l);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"orvane_desktop";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"orvane", WS_OVERLAPPEDWINDOW, 10, 10, 440, 640, nullptr, nullptr,
                             wc.hInstance, nullptr);
    SetPropW(w, L"orvane_desktop", reinterpret_cast<HANDLE>(1));  // the runner's mark
    ShowWindow(w, SW_SHOWMINIMIZED);
    SetTimer(w, 1, 30000, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

WIN_TEST(hotkeyTakenInAnotherProcessIsRefusedAndFiresThere) {
    UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, hotkeyHeld));
    wintest::Child holder("holdHotkey");
    CHECK_EQ(WaitForSingleObject(held.get(), 30000), DWORD(WAIT_OBJECT_0));

    WindowsHotkeyService service;
    CHECK(!service.isFree(mod::control | mod::alt, f9));
    CHECK(!service.registerHotkey(mod::control | mod::alt, f9, [] {}));
    CHECK_EQ(service.lastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));  // 1409
    // Another combination is free, and the free test leaves it free.
    CHECK(service.isFree(mod::control | mod::alt, f9 + 1));
    CHECK(service.isFree(mod::control | mod::alt, f9 + 1));

    // The key presses reach the holder, whatever process is in front.
    WindowsKeySender().send(press({vk::control, vk::menu, f9}));
    CHECK_EQ(holder.wait(30000), 0L);
    // Its registration ended with it.
    CHECK(service.isFree(mod::control | mod::alt, f9));
}

// The shortcut dialog's capture: while a window of this process is in front, a combination
// that another process registered comes here and not to its holder; after the release it
// reaches the holder again. A key pressed without Ctrl, Alt or Windows is left to the window.
WIN_TEST(keyCaptureTakesAHeldShortcutUntilReleased) {
    UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, hotkeyHeld));
    wintest::Child holder("holdHotkey");
    CHECK_EQ(WaitForSingleObject(held.get(), 30000), DWORD(WAIT_OBJECT_0));

    HWND front = CreateWindowExW(0, L"STATIC", L"orvane capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(front);
    CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == front; }));

    WindowsHotkeyService service;
    std::vector<std::pair<unsigned, std::uint16_t>> captured;
    CHECK(service.captureKeys([&](unsigned modifiers, std::uint16_t key) { captured.emplace_back(modifiers, key); }));
    WindowsKeySender().send(press({vk::control, vk::menu, f9}));
    WindowsKeySender().send(press({'Q'}));
    WindowsKeySender().send(press({f9}));  // a function key is a shortcut alone
    bool some = false;
    loopUntil(service, some, 1000);
    CHECK_EQ(captured.size(), std::size_t(2));
    CHECK_EQ(captured.at(1).first, 0u);
    CHECK_EQ(captured.at(1).second, f9);
    CHECK_EQ(captured.at(0).first, mod::control | mod::alt);
    CHECK_EQ(captured.at(0).second, f9);
    CHECK_EQ(holder.wait(300), -1L);  // the holder did not see it

    service.releaseKeys();
    WindowsKeySender().send(press({vk::control, vk::menu, f9}));
    CHECK_EQ(holder.wait(30000), 0L);
    CHECK_EQ(captured.size(), std::size_t(2));
    DestroyWindow(front);
}

WIN_TEST(hotkeyFiresThroughTheMessageLoopUntilUnregistered) {
    WindowsHotkeyService service;
    int presses = 0;
    bool pressed = false;
    CHECK(service.registerHotkey(mod::control, vk::space, [&] {
        ++presses;
        pressed = true;
    }));
    // Our own registration reads as taken: callers unregister before testing.
    CHECK(!service.isFree(mod::control, vk::space));
    CHECK(!service.registerHotkey(mod::control, vk::space, [] {}));

    WindowsKeySender().send(press({vk::control, vk::space}));
    CHECK(loopUntil(service, pressed, 5000));
    CHECK_EQ(presses, 1);

    service.unregisterAll();
    CHECK(service.isFree(mod::control, vk::space));
    pressed = false;
    WindowsKeySender().send(press({vk::control, vk::space}));
    CHECK(!loopUntil(service, pressed, 500));
    CHECK_EQ(presses, 1);
}

// A held shortcut: one press however long it is held, its release once the key goes up
// (the modifiers released first), and Escape on its own claimed and given back.
WIN_TEST(heldHotkeyReportsItsReleaseAndEscapeIsClaimedOnlyWhileRegistered) {
    WindowsHotkeyService service;
    int presses = 0, releases = 0;
    bool pressed = false, released = false;
    CHECK(service.registerHotkey(
        mod::control, vk::space,
        [&] {
            ++presses;
            pressed = true;
        },
        [&] {
            ++releases;
            released = true;
        }));
    WindowsKeySender keys;
    keys.send({{KeyEvent::keyDown, 0, vk::control}, {KeyEvent::keyDown, 0, vk::space}});
    CHECK(loopUntil(service, pressed, 5000));
    // Still held: no release, however long; the keyboard's repeat, as Windows sends it (the
    // key down again) and as the X server does under Wine (up and at once down), no press.
    for (const std::vector<KeyEvent>& repeat :
         {std::vector<KeyEvent>{{KeyEvent::keyDown, 0, vk::space}},
          std::vector<KeyEvent>{{KeyEvent::keyUp, 0, vk::space}, {KeyEvent::keyDown, 0, vk::space}}}) {
        for (int i = 0; i < 3; ++i) {
            keys.send(repeat);
            CHECK(!loopUntil(service, released, 40));
        }
    }
    CHECK(!loopUntil(service, released, 300));
    keys.send({{KeyEvent::keyUp, 0, vk::control}});
    CHECK(!loopUntil(service, released, 100));
    keys.send({{KeyEvent::keyUp, 0, vk::space}});
    CHECK(loopUntil(service, released, 5000));
    CHECK_EQ(presses, 1);
    CHECK_EQ(releases, 1);

    bool escaped = false;
    CHECK(service.registerHotkey(0, vk::escape, [&] { escaped = true; }));
    CHECK(!service.isFree(0, vk::escape));
    keys.send(press({vk::escape}));
    CHECK(loopUntil(service, escaped, 5000));
    service.unregisterHotkey(0, vk::escape);
    CHECK(service.isFree(0, vk::escape));
    // The dictation shortcut stays registered.
    CHECK(!service.isFree(mod::control, vk::space));
}

WIN_TEST(instanceLockIsHeldAcrossProcessesUntilItsHolderEnds) {
    const std::string name = InstanceLock::lockName("pill", "C:\\Users\\Zoë Dupont\\AppData\\Roaming\\orvane_desktop");
    CHECK_EQ(name, std::string("orvane_desktop_pill_C__Users_Zo__Dupont_AppData_Roaming_orvane_desktop"));
    WindowsInstanceLock lock;
    CHECK(lock.acquire(name));
    CHECK_EQ(wintest::Child("takeLock", {wintest::wide(name)}).wait(30000), 1L);
    // The other instance name is a lock of its own.
    const std::string panel =
        InstanceLock::lockName("panel", "C:\\Users\\Zoë Dupont\\AppData\\Roaming\\orvane_desktop");
    CHECK_EQ(wintest::Child("takeLock", {wintest::wide(panel)}).wait(30000), 0L);
    // ...which its holder released by ending.
    CHECK(lock.acquire(panel));
    // A second acquire in the holding process sees the lock taken too (183).
    CHECK(!lock.acquire(name));
}

WIN_TEST(lockNamesOfADataFolderOutsideTheAnsiCodePage) {
    // "Ł" and "ő" are in no Western code page; "😀" is two UTF-16 units.
    const std::filesystem::path folder(L"C:\\Users\\\u0141ukasz Zo\u0151\U0001F600\\AppData\\Roaming\\orvane_desktop");
    CHECK_EQ(InstanceNames::pill(folder),
             std::string("orvane_desktop_pill_C__Users__ukasz_Zo____AppData_Roaming_orvane_desktop"));
    CHECK_EQ(InstanceNames::panel(folder),
             std::string("orvane_desktop_panel_C__Users__ukasz_Zo____AppData_Roaming_orvane_desktop"));
    CHECK(WindowsInstanceLock().acquire(InstanceNames::panel(folder)));
}

WIN_TEST(dpapiRoundTripAndForeignData) {
    WindowsSecretProtector dpapi;
    const std::string secret = "AMf-vBx_refresh.token/ü€";
    const std::string sealed = dpapi.protect(secret);
    CHECK(sealed != secret);
    CHECK(sealed.find(secret) == std::string::npos);
    CHECK_EQ(dpapi.unprotect(sealed), secret);
    CHECK_EQ(dpapi.unprotect(dpapi.protect("")), std::string(""));

    // Data that does not decrypt (another user's, or damaged): the documented error text.
    // (Wine's DPAPI does not check integrity, so a flipped byte is only caught on Windows;
    // cut or foreign data is caught here too.)
    const std::string cut = sealed.substr(0, sealed.size() / 2);
    for (const std::string& bad : {cut, std::string("not dpapi at all"), std::string()}) {
        std::string message;
        try {
            dpapi.unprotect(bad);
        } catch (const SecretProtectionError& e) {
            message = e.what();
        }
        CHECK_EQ(message.substr(0, 21), std::string("DPAPI: Windows error "));
        CHECK(message.size() > std::string("DPAPI: Windows error ").size());
    }
}

WIN_TEST(settingsWindowOfAnotherProcessIsRestoredAndClosed) {
    WindowsPanelWindow byClass(L"orvane_desktop", L"orvane");
    WindowsPanelWindow byTitle(L"", L"orvane");
    WindowsPanelWindow otherTitle(L"orvane_desktop", L"orvane dictation");
    CHECK(!byClass.exists());
    byClass.show();  // nothing happens when there is none
    byClass.close();

    wintest::Child settings("panelWindow");
    // Created, then marked: the title-only search needs the mark.
    CHECK(wintest::waitUntil([&] { return byClass.exists() && byTitle.exists(); }, 30000));
    HWND w = byClass.find();
    CHECK(byTitle.find() == w);  // same title and the runner's mark
    CHECK(!otherTitle.exists());
    CHECK(wintest::waitUntil([&] { return IsIconic(w) != FALSE; }, 5000));

    byClass.show();
    CHECK(wintest::waitUntil([&] { return !IsIconic(w) && GetForegroundWindow() == w; }, 5000));

    byClass.close();
    CHECK_EQ(settings.wait(30000), 0L);
    CHECK(!byClass.exists());
}

WIN_TEST(processImageNames) {
    CHECK_EQ(WindowsProcess::ownImageName(), std::wstring(L"tst_system.exe"));
    wintest::Child child("panelWindow");
    CHECK_EQ(WindowsProcess::imageName(child.pid()), std::wstring(L"tst_system.exe"));
    CHECK_EQ(WindowsProcess::imageName(GetCurrentProcessId()), std::wstring(L"tst_system.exe"));
    // A process that does not exist: no name, no error.
    CHECK_EQ(WindowsProcess::imageName(0xFFFFFFF0), std::wstring());
    CHECK_EQ(WindowsProcess::fileNameOf(L"C:\\Program Files\\Mozilla Firefox\\FIREFOX.EXE"),
             std::wstring(L"firefox.exe"));
}

WIN_TEST(idleTimeFollowsInput) {
    WindowsIdleClock idle;
    WindowsKeySender().send(press({vk::shift}));
    wintest::pump(50);
    CHECK(idle.idleMs() < 1000);
    wintest::pump(400);
    CHECK(idle.idleMs() >= 350);
    WindowsKeySender().send(press({vk::shift}));
    wintest::pump(50);
    CHECK(idle.idleMs() < 350);
    // 32-bit arithmetic across the tick count's wrap-around.
    CHECK_EQ(WindowsIdleClock::elapsed(5, 0xFFFFFFF0u), 21u);
}
