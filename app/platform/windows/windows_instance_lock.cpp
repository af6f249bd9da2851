#include "platform/windows/windows_instance_lock.h"

#include <windows.h>

namespace orvane {

std::wstring WindowsInstanceLock::lockName(const std::wstring& name, const std::wstring& dataFolder) {
    std::wstring out = L"orvane_desktop_" + name + L"_";
    for (size_t i = 0; i < dataFolder.size(); ++i) {
        wchar_t c = dataFolder[i];
        bool plain = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
        out += plain ? c : L'_';
        // A character outside the basic plane is two UTF-16 units but one character: one "_".
        if (IS_HIGH_SURROGATE(c) && i + 1 < dataFolder.size() && IS_LOW_SURROGATE(dataFolder[i + 1])) ++i;
    }
    return out;
}

bool WindowsInstanceLock::firstInstance(const std::wstring& name, const std::wstring& dataFolder) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, lockName(name, dataFolder).c_str());
    // Read before anything else can overwrite the thread's last error.
    DWORD error = GetLastError();
    if (event) m_held.emplace_back(event);
    // Any other outcome, a failure included, counts as the first instance.
    return error != ERROR_ALREADY_EXISTS;
}

}  // namespace orvane
