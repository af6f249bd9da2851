#include "platform/windows/windows_hotkeys.h"

namespace orvane {

int WindowsHotkeys::add(unsigned modifiers, unsigned vk, Handler handler, DWORD* error) {
    int id = m_nextId;
    // MOD_NOREPEAT: a held shortcut fires once, not at the keyboard's repeat rate (a held
    // Ctrl+Space would otherwise start and stop dictations in a row).
    if (!RegisterHotKey(nullptr, id, modifiers | MOD_NOREPEAT, vk)) {
        if (error) *error = GetLastError();
        return 0;
    }
    if (error) *error = 0;
    ++m_nextId;
    m_handlers[id] = std::move(handler);
    return id;
}

void WindowsHotkeys::remove(int id) {
    if (m_handlers.erase(id)) UnregisterHotKey(nullptr, id);
}

void WindowsHotkeys::unregisterAll() {
    for (const auto& entry : m_handlers) UnregisterHotKey(nullptr, entry.first);
    m_handlers.clear();
}

bool WindowsHotkeys::isShortcutFree(unsigned modifiers, unsigned vk) {
    if (!RegisterHotKey(nullptr, freeTestId, modifiers, vk)) return false;
    UnregisterHotKey(nullptr, freeTestId);
    return true;
}

bool WindowsHotkeys::handleMessage(const MSG& msg) {
    if (msg.message != WM_HOTKEY || msg.hwnd != nullptr) return false;
    auto it = m_handlers.find(int(msg.wParam));
    if (it == m_handlers.end()) return false;
    Handler handler = it->second;  // a handler may unregister itself
    handler();
    return true;
}

}  // namespace orvane
