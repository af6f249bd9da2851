#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace orvane {

// The per-user folder that holds every local file of the system: "orvane_desktop" inside
// the folder named by APPDATA. When APPDATA is unset or empty (always so on Linux), the
// folder sits in $XDG_DATA_HOME, or ~/.local/share when that is unset or not absolute.
// Read from the environment at every call; never created here.
std::filesystem::path dataFolder();

// The file `name` directly inside the data folder.
std::filesystem::path dataFile(std::string_view name);

// Conversions between std::filesystem paths and the QString paths of Qt's file classes,
// lossless for every Unicode path.
QString toQString(const std::filesystem::path& path);
std::filesystem::path toPath(const QString& path);

}  // namespace orvane
