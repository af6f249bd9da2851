#include "platform/windows/windows_instance_lock.h"

#include "platform/windows/wide_string.h"

namespace orvane {

bool WindowsInstanceLock::acquire(const std::string& lockName) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, toWide(lockName).c_str());
    const DWORD error = GetLastError();  // read before anything can overwrite it
    if (event) m_held.emplace_back(event);
    // Any other outcome, a failure included, counts as the first instance.
    return error != ERROR_ALREADY_EXISTS;
}

}  // namespace orvane
