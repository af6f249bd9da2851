#pragma once

#include <vector>

#include "platform/instance_lock.h"
#include "platform/windows/unique_handle.h"

namespace orvane {

// A named event object per lock. Its handle is kept, never closed, so the lock is held until
// the process ends; the name contains the per-user data folder, so each user has their own.
class WindowsInstanceLock : public InstanceLock {
public:
    // CreateEventW (no security attributes, auto-reset, not signalled); false exactly when
    // Windows reports ERROR_ALREADY_EXISTS (183).
    bool acquire(const std::string& lockName) override;

private:
    std::vector<UniqueHandle> m_held;
};

}  // namespace orvane
