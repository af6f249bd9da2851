#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// The names of the per-user single-instance locks of the two processes. Plain C++, so that
// the Windows layer's test programs build them too.
struct InstanceNames {
    // The lock of the pill process, held for its whole life.
    static std::string pill(const std::filesystem::path& dataFolder);
    // The lock of the settings window (not of the short-lived correction window).
    static std::string panel(const std::filesystem::path& dataFolder);
    // The lock named after `instance` and the data folder's full path, taken as UTF-8 on
    // every platform: a folder outside the system's ANSI code page (a user name "Zoë" or
    // "Łukasz") neither throws nor changes the name.
    static std::string forInstance(const std::string& instance, const std::filesystem::path& dataFolder);
};

}  // namespace orvane
