#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/instance_lock.h"

namespace orvane {

// Locks held in memory; `heldElsewhere` plays locks held by another process.
class FakeInstanceLock : public InstanceLock {
public:
    bool acquire(const std::string& lockName) override {
        asked.push_back(lockName);
        if (heldElsewhere.count(lockName)) return false;
        return held.insert(lockName).second;
    }

    std::set<std::string> held;
    std::set<std::string> heldElsewhere;
    std::vector<std::string> asked;
};

}  // namespace orvane
