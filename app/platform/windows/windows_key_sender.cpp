/*
 * Turns key events into Windows input records and queues them, and answers queries about key
 * state.
 */
#include "platform/windows/windows_key_sender.h"

#include <windows.h>

namespace orvane {

static_assert(sizeof(void*) != 8 || sizeof(INPUT) == 40, "INPUT is 40 bytes on 64-bit Windows");
// `send` copies the flags unchanged, so these constants must equal the Windows ones.
static_assert(KeyEvent::keyUp == KEYEVENTF_KEYUP && KeyEvent::unicode == KEYEVENTF_UNICODE);

void WindowsKeySender::send(const std::vector<KeyEvent>& events) {
    if (events.empty()) return;
    std::vector<INPUT> inputs(events.size());  // zero-filled: time and dwExtraInfo stay 0
    for (size_t i = 0; i < events.size(); ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = events[i].vk;
        inputs[i].ki.wScan = events[i].scan;
        inputs[i].ki.dwFlags = events[i].flags;
    }
    // A single call keeps the user's own keystrokes from landing between these events.
    SendInput(UINT(inputs.size()), inputs.data(), int(sizeof(INPUT)));
}

// Only the top bit means "down now"; the low bit is ignored.
bool WindowsKeySender::isKeyDown(std::uint16_t virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

void WindowsKeySender::allowAnyForegroundWindow() { AllowSetForegroundWindow(ASFW_ANY); }

}  // namespace orvane
