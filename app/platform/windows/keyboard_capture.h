#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>

namespace orvane {

// A low-level keyboard hook (WH_KEYBOARD_LL) of the calling thread's process, which sees every
// key before Windows matches it against the shortcuts registered with RegisterHotKey. While one
// exists, a key pressed with Ctrl, Alt or the Windows key held (or F1 to F12, Insert or Pause,
// which are shortcuts alone), while a window of this process is
// in front, goes to `onPress` (with the held modifiers as MOD_ bits) and nowhere else: neither a
// global shortcut (another program's, this user's pill's) nor the window sees it. Its release is
// kept back too; modifiers and keys pressed alone pass as usual. Unhooked when destroyed.
//
// The hook runs inside the thread's message retrieval, so `onPress` should only note the key and
// act later; Windows drops a hook that takes too long.
class KeyboardCapture {
public:
    using Handler = std::function<void(unsigned modifiers, std::uint16_t virtualKey)>;

    // One capture at a time per process: a second one fails (valid() is false) while the
    // first exists, as does one that Windows refuses.
    explicit KeyboardCapture(Handler onPress);
    KeyboardCapture(const KeyboardCapture&) = delete;
    KeyboardCapture& operator=(const KeyboardCapture&) = delete;
    ~KeyboardCapture();

    bool valid() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK _hookProc(int code, WPARAM wParam, LPARAM lParam);
    bool _take(WPARAM message, const KBDLLHOOKSTRUCT& key);

    Handler m_onPress;
    HHOOK m_hook = nullptr;
    std::set<std::uint16_t> m_held;  // keys whose press was taken: their repeats and release too
};

}  // namespace orvane
