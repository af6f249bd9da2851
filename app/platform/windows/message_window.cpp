/*
 * Wraps a Win32 message-only window so that its messages reach a C++ handler. The window is
 * created with DefWindowProcW and switched to procedure() afterwards, so messages sent during
 * creation bypass the handler.
 */
#include "platform/windows/message_window.h"

#include "platform/windows/windows_error.h"

namespace orvane {
namespace {

constexpr wchar_t className[] = L"orvane_message_window";

void registerClassOnce() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    // Registering again fails with ERROR_CLASS_ALREADY_EXISTS, which is fine.
    RegisterClassExW(&wc);
}

}  // namespace

MessageWindow::MessageWindow(Handler handler) : m_handler(std::move(handler)) {
    registerClassOnce();
    m_hwnd =
        CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hwnd) WindowsError::throwLast("CreateWindowExW");
    // The object pointer goes in before the procedure that reads it.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageWindow::procedure));
}

MessageWindow::~MessageWindow() {
    // Cleared first, so the messages DestroyWindow sends find no object and go to DefWindowProcW,
    // not to the handler.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
}

LRESULT CALLBACK MessageWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    // A null pointer or an empty handler falls through to the default procedure.
    if (self && self->m_handler && self->m_handler(message, wParam, lParam, result)) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace orvane
