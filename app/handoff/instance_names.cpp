#include "handoff/instance_names.h"

#include "platform/instance_lock.h"

namespace orvane {

std::string InstanceNames::pill(const std::filesystem::path& dataFolder) { return forInstance("pill", dataFolder); }

std::string InstanceNames::panel(const std::filesystem::path& dataFolder) { return forInstance("panel", dataFolder); }

std::string InstanceNames::forInstance(const std::string& instance, const std::filesystem::path& dataFolder) {
    // path::string() converts through the ANSI code page on Windows; u8string() never does.
    const std::u8string utf8 = dataFolder.u8string();
    return InstanceLock::lockName(instance, std::string(utf8.begin(), utf8.end()));
}

}  // namespace orvane
