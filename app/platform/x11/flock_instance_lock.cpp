#include "platform/x11/flock_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace orvane {

std::string FlockInstanceLock::lockPath(const std::string& lockName) {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        folder = "/tmp/orvane-" + std::to_string(getuid());
        mkdir(folder.c_str(), 0700);
    }
    std::string name = lockName;
    // File names stop at 255 bytes: a long data folder path is shortened with a hash.
    if (name.size() > 200) name = name.substr(0, 180) + "_" + std::to_string(std::hash<std::string>{}(lockName));
    return folder + "/" + name + ".lock";
}

FlockInstanceLock::~FlockInstanceLock() {
    // Held for the life of the process: closing would release it early.
}

bool FlockInstanceLock::acquire(const std::string& lockName) {
    const std::string path = lockPath(lockName);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // any failure but "held by another" counts as first
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    m_held.push_back(fd);
    return true;
}

}  // namespace orvane
