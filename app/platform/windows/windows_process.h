#pragma once

#include <windows.h>

#include <string>

namespace orvane {

// Which program a process or window belongs to.
class WindowsProcess {
public:
    // The lower-case file name (extension included) of the process's executable, from
    // OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION) and QueryFullProcessImageNameW; empty
    // when the process cannot be opened or queried.
    static std::wstring imageName(DWORD pid);
    // The same for the running program.
    static std::wstring ownImageName();
    // The process that owns the foreground window, 0 when there is none.
    static DWORD foregroundProcessId();
    // The last path component after the final backslash, lower-cased.
    static std::wstring fileNameOf(const std::wstring& path);
};

}  // namespace orvane
