#pragma once

#include <vector>

#include "platform/instance_lock.h"

namespace orvane {

// An exclusive flock on a file named after the lock in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder under /tmp). The kernel releases it when the
// process ends, however it ends.
class FlockInstanceLock : public InstanceLock {
public:
    ~FlockInstanceLock() override;
    bool acquire(const std::string& lockName) override;

    // The file that carries `lockName`.
    static std::string lockPath(const std::string& lockName);

private:
    std::vector<int> m_held;
};

}  // namespace orvane
