/*
 * Injects synthetic key events as one batch and reads the current state of single keys.
 */
#include "platform/windows/windows_keyboard.h"

#include <windows.h>

namespace orvane {

static_assert(sizeof(void*) != 8 || sizeof(INPUT) == 40, "INPUT is 40 bytes on 64-bit Windows");

void WindowsKeyboard::send(const std::vector<WinKeyEvent>& events) {
    if (events.empty()) return;
    std::vector<INPUT> inputs(events.size());  // zero-filled
    for (size_t i = 0; i < events.size(); ++i) {
        INPUT& in = inputs[i];
        in.type = INPUT_KEYBOARD;
        // The cast keeps the low 16 bits, the width of the Windows field.
        in.ki.wVk = WORD(events[i].vk);
        in.ki.wScan = WORD(events[i].scan);
        in.ki.dwFlags = DWORD(events[i].flags);
    }
    // Events inserted by one call stay contiguous, so real typing cannot split a shortcut's
    // presses and releases.
    SendInput(UINT(inputs.size()), inputs.data(), int(sizeof(INPUT)));
}

bool WindowsKeyboard::isDown(int vk) const { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

void WindowsKeyboard::allowAnyForeground() { AllowSetForegroundWindow(ASFW_ANY); }

}  // namespace orvane
