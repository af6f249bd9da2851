#pragma once

#include <windows.h>

#include <functional>

namespace orvane {

// A hidden message-only window owned by the calling thread: an owner for the clipboard and
// a target for the sound driver's notifications, which then arrive through the thread's
// message loop like every other event. The handler sees every message; what it does not
// handle (returns false) goes to DefWindowProcW.
class MessageWindow {
public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    explicit MessageWindow(Handler handler = {});
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();

    HWND hwnd() const { return m_hwnd; }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Handler m_handler;
    HWND m_hwnd = nullptr;
};

}  // namespace orvane
