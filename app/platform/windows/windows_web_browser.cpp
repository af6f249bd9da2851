/*
 * Opens an address with the program registered for it by starting rundll32 from the system folder.
 * commandLine checks the address and builds the command; an empty result means refused, and open
 * then starts nothing.
 */
#include "platform/windows/windows_web_browser.h"

#include <windows.h>

#include "platform/windows/unique_handle.h"
#include "platform/windows/wide_string.h"

namespace orvane {

std::wstring WindowsWebBrowser::commandLine(const std::wstring& rundll32, const std::string& address) {
    if (address.empty()) return {};
    // Unsigned, so that UTF-8 bytes from 0x80 up count as large values and are refused like the
    // control characters.
    for (const unsigned char c : address)
        if (c <= 0x20 || c == '"' || c >= 0x7F) return {};
    return L"\"" + rundll32 + L"\" url.dll,FileProtocolHandler " + toWide(address);
}

bool WindowsWebBrowser::open(const std::string& address) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, not a length written.
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring program = std::wstring(folder, length) + L"\\rundll32.exe";
    std::wstring command = commandLine(program, address);
    if (command.empty()) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable string.
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Started and not waited for.
    UniqueHandle thread(process.hThread);
    UniqueHandle handle(process.hProcess);
    return true;
}

}  // namespace orvane
