#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// The whole content of the file at `path`, or nothing when no such file exists. Any other
// failure (a folder on the way that cannot be searched, a file that cannot be read, a
// folder in place of the file) raises std::filesystem::filesystem_error: an unreadable
// file is never mistaken for a missing one.
std::optional<std::string> readFileIfExists(const std::filesystem::path& path);

}  // namespace orvane
