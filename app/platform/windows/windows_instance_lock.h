#pragma once

#include <string>
#include <vector>

#include "platform/windows/unique_handle.h"

namespace orvane {

// One process per user and instance name, held by a named event object. The object's name
// contains the per-user data folder, so each Windows user has locks of their own.
class WindowsInstanceLock {
public:
    // "orvane_desktop_<name>_<data folder>", every character of the folder outside A-Z, a-z
    // and 0-9 replaced by one "_".
    static std::wstring lockName(const std::wstring& name, const std::wstring& dataFolder);

    // Creates the event (auto-reset, not signalled, no security attributes) and keeps its
    // handle for the life of this object, which callers keep for the life of the process.
    // False exactly when Windows reports ERROR_ALREADY_EXISTS (183): another process holds it.
    bool firstInstance(const std::wstring& name, const std::wstring& dataFolder);

private:
    std::vector<UniqueHandle> m_held;
};

}  // namespace orvane
