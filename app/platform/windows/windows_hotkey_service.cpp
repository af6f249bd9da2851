#include "platform/windows/windows_hotkey_service.h"

// Windows 7 and later; older SDK headers leave it out.
#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace orvane {

bool WindowsHotkeyService::registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress) {
    const int id = m_nextId;
    // MOD_NOREPEAT: a held shortcut fires once, not at the keyboard's repeat rate (a held
    // Ctrl+Space would otherwise start and stop dictations in a row).
    if (!RegisterHotKey(nullptr, id, modifiers | MOD_NOREPEAT, virtualKey)) {
        m_lastError = GetLastError();
        return false;
    }
    m_lastError = 0;
    ++m_nextId;
    m_handlers[id] = std::move(onPress);
    return true;
}

void WindowsHotkeyService::unregisterAll() {
    for (const auto& entry : m_handlers) UnregisterHotKey(nullptr, entry.first);
    m_handlers.clear();
}

bool WindowsHotkeyService::isFree(unsigned modifiers, std::uint16_t virtualKey) {
    if (!RegisterHotKey(nullptr, freeTestId, modifiers, virtualKey)) return false;
    UnregisterHotKey(nullptr, freeTestId);
    return true;
}

bool WindowsHotkeyService::handleMessage(const MSG& msg) {
    if (msg.message != WM_HOTKEY || msg.hwnd != nullptr) return false;
    auto it = m_handlers.find(int(msg.wParam));
    if (it == m_handlers.end()) return false;
    auto handler = it->second;  // the handler may unregister everything
    if (handler) handler();
    return true;
}

}  // namespace orvane
