#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/hotkey_service.h"

namespace orvane {

// System-wide shortcuts with RegisterHotKey, bound to the calling thread (no window): Windows
// posts WM_HOTKEY to that thread's queue, and whoever runs the message loop hands each
// message to `handleMessage` (in the Qt build, HotkeyEventFilter does).
class WindowsHotkeyService : public HotkeyService {
public:
    // The hot-key identifier of the free test; registrations count up from 1 and never reach it.
    static constexpr int freeTestId = 0xBFF0;

    WindowsHotkeyService() = default;
    WindowsHotkeyService(const WindowsHotkeyService&) = delete;
    WindowsHotkeyService& operator=(const WindowsHotkeyService&) = delete;
    ~WindowsHotkeyService() override { unregisterAll(); }

    // False when Windows refuses (ERROR_HOTKEY_ALREADY_REGISTERED, 1409, when another program
    // or this one holds the combination); `lastError()` then keeps the code.
    bool registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress) override;
    void unregisterAll() override;
    // Registers under `freeTestId` and at once unregisters; any refusal reads as taken.
    bool isFree(unsigned modifiers, std::uint16_t virtualKey) override;

    // Runs the handler of a WM_HOTKEY of ours; true when the message was one.
    bool handleMessage(const MSG& msg);
    DWORD lastError() const { return m_lastError; }

private:
    std::map<int, std::function<void()>> m_handlers;
    int m_nextId = 1;
    DWORD m_lastError = 0;
};

}  // namespace orvane
