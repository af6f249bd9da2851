/*
 * Runs a window with an edit box as a typing target, and finds and reads such a window from
 * another process. `runEditTarget` blocks in its message loop until the lifetime timer ends it;
 * that same loop lets the target answer the text requests of `editText`. The finding side works
 * from window handles alone, as `g_edit` is set only in the target's process.
 */
#include "target_window.h"

#include <vector>

#include "win_test.h"

namespace wintest {
namespace {

HWND g_edit = nullptr;

LRESULT CALLBACK targetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Activation can come before the edit box exists, hence the null check.
    case WM_ACTIVATE:
        if (g_edit) SetFocus(g_edit);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int runEditTarget(const std::wstring& title, bool multiLine, DWORD lifetimeMs) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = targetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"orvane_test_target";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 50, 50, 500, 300, nullptr,
                               nullptr, wc.hInstance, nullptr);
    const DWORD lines = multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    g_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | lines, 0, 0, 480, multiLine ? 260 : 24, top,
                             nullptr, wc.hInstance, nullptr);
    ShowWindow(top, SW_SHOWNORMAL);
    SetForegroundWindow(top);
    SetFocus(g_edit);
    // Destroying the window posts the quit message through WM_DESTROY, which makes GetMessageW
    // return 0 and ends the loop.
    SetTimer(top, 1, lifetimeMs, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

HWND findEdit(const std::wstring& title, DWORD waitMs) {
    HWND top = waitForWindow(L"orvane_test_target", title.c_str(), waitMs);
    if (!top) return nullptr;
    HWND edit = nullptr;
    // The top window can be found before its child has been created, so the child gets its own
    // wait.
    waitUntil([&] { return (edit = FindWindowExW(top, nullptr, L"EDIT", nullptr)) != nullptr; }, waitMs);
    return edit;
}

std::wstring editText(HWND edit) {
    LRESULT n = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    // The length leaves out the terminating null but WM_GETTEXT's buffer size counts it: five
    // characters need six.
    std::vector<wchar_t> buffer(size_t(n) + 1);
    LRESULT got = SendMessageW(edit, WM_GETTEXT, WPARAM(buffer.size()), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data(), size_t(got));
}

HWND showOwnWindow(const wchar_t* title) {
    HWND own = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(own);
    if (waitUntil([&] { return GetForegroundWindow() == own; })) return own;
    DestroyWindow(own);
    return nullptr;
}

}  // namespace wintest
