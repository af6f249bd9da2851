#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/hotkey_service.h"
#include "platform/windows/keyboard_capture.h"
#include "platform/windows/message_window.h"

namespace orvane {

// System-wide shortcuts with RegisterHotKey, bound to the calling thread (no window): Windows
// posts WM_HOTKEY to that thread's queue, and whoever runs the message loop hands each
// message to `handleMessage` (in the Qt build, HotkeyEventFilter does).
//
// RegisterHotKey reports presses only. For a shortcut with a release handler, the key's state
// is polled (GetAsyncKeyState) from a timer of a message window of ours while it is held,
// which needs no keyboard hook and also works under Wine. While the key is held, further
// presses of it are the keyboard's repeat and are not reported.
class WindowsHotkeyService : public HotkeyService {
public:
    // The hot-key identifier of the free test; registrations count up from 1 and never reach it.
    static constexpr int freeTestId = 0xBFF0;
    // How often a held shortcut's key is looked at.
    static constexpr UINT releasePollMs = 15;

    WindowsHotkeyService() = default;
    WindowsHotkeyService(const WindowsHotkeyService&) = delete;
    WindowsHotkeyService& operator=(const WindowsHotkeyService&) = delete;
    ~WindowsHotkeyService() override {
        releaseKeys();
        unregisterAll();
    }

    // False when Windows refuses (ERROR_HOTKEY_ALREADY_REGISTERED, 1409, when another program
    // or this one holds the combination); `lastError()` then keeps the code.
    using HotkeyService::registerHotkey;
    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                        std::function<void()> onRelease) override;
    void unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) override;
    void unregisterAll() override;
    // Registers under `freeTestId` and at once unregisters; any refusal reads as taken.
    bool isFree(unsigned modifiers, std::uint16_t virtualKey) override;
    // A low-level keyboard hook (KeyboardCapture); each press is posted to this thread's queue
    // and handed to `onPress` by `handleMessage`, outside the hook.
    bool captureKeys(std::function<void(unsigned modifiers, std::uint16_t virtualKey)> onPress) override;
    void releaseKeys() override;

    // Runs the handler of a WM_HOTKEY of ours, or of a key the capture took; true when the
    // message was one.
    bool handleMessage(const MSG& msg);
    DWORD lastError() const { return m_lastError; }

private:
    struct Registration {
        unsigned modifiers;
        std::uint16_t virtualKey;
        std::function<void()> onPress, onRelease;
        bool held = false;
    };

    void unregister(int id);
    bool onWindowMessage(UINT message, WPARAM wParam);

    std::map<int, Registration> m_registrations;
    std::unique_ptr<MessageWindow> m_poller;  // made at the first held shortcut

    // The thread message that carries a captured key: WM_APP + 0x4F0, the modifiers in
    // wParam, the virtual key in lParam.
    static constexpr UINT capturedKeyMessage = WM_APP + 0x4F0;

    std::unique_ptr<KeyboardCapture> m_capture;
    std::function<void(unsigned, std::uint16_t)> m_onCaptured;
    int m_nextId = 1;
    DWORD m_lastError = 0;
};

}  // namespace orvane
