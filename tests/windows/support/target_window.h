#pragma once

#include <windows.h>

#include <string>

namespace wintest {

// A top-level window with one EDIT control that has the keyboard focus: the typing target
// of the input tests, run in a child process. Its title is given; the EDIT (multi-line
// unless asked otherwise) is read from another process with WM_GETTEXT.
int runEditTarget(const std::wstring& title, bool multiLine = true, DWORD lifetimeMs = 60000);

// A plain top-level window of this process, shown and brought to the front; null when it did
// not come to the front. The caller destroys it.
HWND showOwnWindow(const wchar_t* title);

// The EDIT control inside the target window found by `title`.
HWND findEdit(const std::wstring& title, DWORD waitMs = 30000);
// The EDIT's whole text, read across processes with WM_GETTEXT.
std::wstring editText(HWND edit);

}  // namespace wintest
