/*
 * Resolves process ids and the running program to lower-case executable file names, and finds the
 * process behind the foreground window. Both name lookups end in fileNameOf, so their results
 * compare directly; a failed lookup gives an empty name or 0.
 */
#include "platform/windows/windows_process.h"

#include "platform/windows/unique_handle.h"

namespace orvane {

std::wstring WindowsProcess::fileNameOf(const std::wstring& path) {
    // Without a backslash, npos + 1 wraps to 0 and the whole string is kept; a path ending in a
    // backslash gives an empty name.
    std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    if (!name.empty()) CharLowerBuffW(name.data(), DWORD(name.size()));
    return name;
}

std::wstring WindowsProcess::imageName(DWORD pid) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return {};
    wchar_t buffer[1024];
    // In: the buffer's capacity in characters. Out: the length written, without the terminator.
    DWORD size = 1024;
    if (!QueryFullProcessImageNameW(process.get(), 0, buffer, &size)) return {};
    return fileNameOf(std::wstring(buffer, size));
}

std::wstring WindowsProcess::ownImageName() {
    wchar_t buffer[1024];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
    return fileNameOf(std::wstring(buffer, n));
}

DWORD WindowsProcess::foregroundProcessId() {
    HWND w = GetForegroundWindow();
    if (!w) return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid;
}

}  // namespace orvane
