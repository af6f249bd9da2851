#include "platform/windows/windows_hotkey_service.h"

// Windows 7 and later; older SDK headers leave it out.
#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace orvane {

bool WindowsHotkeyService::registerHotkey(unsigned modifiers, std::uint16_t virtualKey, std::function<void()> onPress,
                                          std::function<void()> onRelease) {
    const int id = m_nextId;
    // MOD_NOREPEAT: a held shortcut fires once, not at the keyboard's repeat rate (a held
    // Ctrl+Space would otherwise start and stop dictations in a row).
    if (!RegisterHotKey(nullptr, id, modifiers | MOD_NOREPEAT, virtualKey)) {
        m_lastError = GetLastError();
        return false;
    }
    m_lastError = 0;
    ++m_nextId;
    m_registrations[id] = Registration{modifiers, virtualKey, std::move(onPress), std::move(onRelease)};
    return true;
}

void WindowsHotkeyService::unregister(int id) {
    UnregisterHotKey(nullptr, id);
    if (m_poller) KillTimer(m_poller->hwnd(), UINT_PTR(id));
}

void WindowsHotkeyService::unregisterHotkey(unsigned modifiers, std::uint16_t virtualKey) {
    for (auto it = m_registrations.begin(); it != m_registrations.end();) {
        if (it->second.modifiers == modifiers && it->second.virtualKey == virtualKey) {
            unregister(it->first);
            it = m_registrations.erase(it);
        } else {
            ++it;
        }
    }
}

void WindowsHotkeyService::unregisterAll() {
    for (const auto& entry : m_registrations) unregister(entry.first);
    m_registrations.clear();
}

bool WindowsHotkeyService::isFree(unsigned modifiers, std::uint16_t virtualKey) {
    if (!RegisterHotKey(nullptr, freeTestId, modifiers, virtualKey)) return false;
    UnregisterHotKey(nullptr, freeTestId);
    return true;
}

bool WindowsHotkeyService::captureKeys(std::function<void(unsigned modifiers, std::uint16_t virtualKey)> onPress) {
    releaseKeys();
    const DWORD thread = GetCurrentThreadId();
    m_capture = std::make_unique<KeyboardCapture>([thread](unsigned modifiers, std::uint16_t virtualKey) {
        PostThreadMessageW(thread, capturedKeyMessage, modifiers, virtualKey);
    });
    if (!m_capture->valid()) {
        m_capture.reset();
        return false;
    }
    m_onCaptured = std::move(onPress);
    return true;
}

void WindowsHotkeyService::releaseKeys() {
    m_capture.reset();
    m_onCaptured = nullptr;
}

bool WindowsHotkeyService::handleMessage(const MSG& msg) {
    if (msg.message == capturedKeyMessage && msg.hwnd == nullptr) {
        // A key still on its way after the release goes nowhere.
        if (auto handler = m_onCaptured) handler(unsigned(msg.wParam), std::uint16_t(msg.lParam));
        return true;
    }
    if (msg.message != WM_HOTKEY || msg.hwnd != nullptr) return false;
    auto it = m_registrations.find(int(msg.wParam));
    if (it == m_registrations.end()) return false;
    Registration& r = it->second;
    // Pressed again before its key was seen up: the keyboard's repeat, which MOD_NOREPEAT
    // does not keep away under Wine.
    if (r.onRelease && r.held) return true;
    if (r.onRelease) {
        r.held = true;
        if (!m_poller)
            m_poller = std::make_unique<MessageWindow>(
                [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) { return onWindowMessage(message, wParam); });
        SetTimer(m_poller->hwnd(), UINT_PTR(it->first), releasePollMs, nullptr);
    }
    auto handler = r.onPress;  // the handler may unregister everything
    if (handler) handler();
    return true;
}

bool WindowsHotkeyService::onWindowMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER) return false;
    auto it = m_registrations.find(int(wParam));
    if (it == m_registrations.end()) {
        KillTimer(m_poller->hwnd(), wParam);
        return true;
    }
    Registration& r = it->second;
    // The high bit: the key is down now. The modifiers may go up first; the key decides.
    if (GetAsyncKeyState(r.virtualKey) & 0x8000) return true;
    KillTimer(m_poller->hwnd(), wParam);
    r.held = false;
    auto handler = r.onRelease;
    if (handler) handler();
    return true;
}

}  // namespace orvane
