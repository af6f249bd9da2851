#pragma once

#include <vector>

namespace orvane {

struct WinKeyEvent {
    unsigned flags = 0;
    unsigned scan = 0;
    unsigned vk = 0;
};

// The keyboard through the Windows input queue: synthetic key events with SendInput, and the
// physical state of a key with GetAsyncKeyState.
class WindowsKeyboard {
public:
    // One SendInput call for all events, one INPUT_KEYBOARD structure each. Its result is not
    // checked: input that Windows rejects is simply not delivered.
    void send(const std::vector<WinKeyEvent>& events);
    // GetAsyncKeyState's most significant bit (0x8000).
    bool isDown(int vk) const;
    // AllowSetForegroundWindow(ASFW_ANY): the next process started may come to the front.
    void allowAnyForeground();
};

}  // namespace orvane
