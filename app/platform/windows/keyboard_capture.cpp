#include "platform/windows/keyboard_capture.h"

#include "platform/hotkey_service.h"

namespace orvane {

namespace {

KeyboardCapture* active = nullptr;

bool isModifier(DWORD key) {
    switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN: return true;
    default: return false;
    }
}

// Keys that make a shortcut without a modifier: F1 to F12, Insert, Pause.
bool standsAlone(DWORD key) { return (key >= VK_F1 && key <= VK_F12) || key == VK_INSERT || key == VK_PAUSE; }

bool down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The modifiers held now. A hook sees the key state as it was before the key it is called for,
// which is what a press of a key other than a modifier wants.
unsigned heldModifiers() {
    unsigned bits = 0;
    if (down(VK_CONTROL)) bits |= mod::control;
    if (down(VK_MENU)) bits |= mod::alt;
    if (down(VK_SHIFT)) bits |= mod::shift;
    if (down(VK_LWIN) || down(VK_RWIN)) bits |= mod::win;
    return bits;
}

bool ourWindowInFront() {
    DWORD process = 0;
    const HWND front = GetForegroundWindow();
    return front && GetWindowThreadProcessId(front, &process) && process == GetCurrentProcessId();
}

}  // namespace

KeyboardCapture::KeyboardCapture(Handler onPress) : m_onPress(std::move(onPress)) {
    if (active) return;
    m_hook = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardCapture::_hookProc, GetModuleHandleW(nullptr), 0);
    if (m_hook) active = this;
}

KeyboardCapture::~KeyboardCapture() {
    if (!m_hook) return;
    UnhookWindowsHookEx(m_hook);
    active = nullptr;
}

LRESULT CALLBACK KeyboardCapture::_hookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && active && active->_take(wParam, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)))
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool KeyboardCapture::_take(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    const auto virtualKey = static_cast<std::uint16_t>(key.vkCode);
    if (isModifier(key.vkCode)) return false;
    const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (!press) return m_held.erase(virtualKey) > 0;
    if (m_held.contains(virtualKey)) return true;  // a repeat of a taken key
    const unsigned modifiers = heldModifiers();
    const bool shortcut = (modifiers & (mod::control | mod::alt | mod::win)) || standsAlone(key.vkCode);
    if (!shortcut || !ourWindowInFront()) return false;
    m_held.insert(virtualKey);
    if (m_onPress) m_onPress(modifiers, virtualKey);
    return true;
}

}  // namespace orvane
