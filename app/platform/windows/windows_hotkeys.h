#pragma once

#include <windows.h>

#include <functional>
#include <map>

namespace orvane {

// System-wide shortcuts with RegisterHotKey, bound to the calling thread (no window): Windows
// posts WM_HOTKEY to that thread's queue, and whoever runs the message loop hands each message
// to `handleMessage` (in the Qt build, HotkeyEventFilter does).
class WindowsHotkeys {
public:
    using Handler = std::function<void()>;

    // Modifier bits of RegisterHotKey.
    static constexpr unsigned modAlt = MOD_ALT, modControl = MOD_CONTROL, modShift = MOD_SHIFT, modWin = MOD_WIN;
    // The hot-key identifier of the free test; no registration of ours uses it.
    static constexpr int freeTestId = 0xBFF0;

    WindowsHotkeys() = default;
    WindowsHotkeys(const WindowsHotkeys&) = delete;
    WindowsHotkeys& operator=(const WindowsHotkeys&) = delete;
    ~WindowsHotkeys() { unregisterAll(); }

    // Registers the combination; returns its identifier, or 0 when Windows refuses it (another
    // program holds it: ERROR_HOTKEY_ALREADY_REGISTERED, 1409), with the code in `error`.
    int add(unsigned modifiers, unsigned vk, Handler handler, DWORD* error = nullptr);
    void remove(int id);
    void unregisterAll();

    // The free test: registers the combination under `freeTestId` and at once unregisters it.
    // Any refusal reads as taken.
    static bool isShortcutFree(unsigned modifiers, unsigned vk);

    // Runs the handler of a WM_HOTKEY of ours; true when the message was one.
    bool handleMessage(const MSG& msg);

private:
    std::map<int, Handler> m_handlers;
    int m_nextId = 1;
};

}  // namespace orvane
