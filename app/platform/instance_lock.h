#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// A per-user, per-name lock held until this process ends.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    // Takes the lock named `lockName` (see lockName) and keeps it for the life of the
    // process. True when this process is its first holder; false when another living
    // process holds it. Any other failure counts as first.
    virtual bool acquire(const std::string& lockName) = 0;

    // "orvane_desktop_" + instance + "_" + the data folder's full path (UTF-8) with every
    // character outside A-Z, a-z and 0-9 replaced by "_": one "_" per UTF-16 unit, so a
    // non-ASCII letter gives one "_" (a character beyond the BMP two), as on Windows.
    static std::string lockName(const std::string& instance, const std::string& dataFolder) {
        std::string name = "orvane_desktop_" + instance + "_";
        for (std::size_t i = 0; i < dataFolder.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(dataFolder[i]);
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                name += static_cast<char>(c);
            } else if (c < 0x80 || (c & 0xC0) == 0xC0) {
                // An ASCII character or the lead byte of a sequence; continuation bytes add
                // nothing, except that a four-byte sequence is two UTF-16 units.
                name += (c >= 0xF0) ? "__" : "_";
            }
        }
        return name;
    }
};

}  // namespace orvane
