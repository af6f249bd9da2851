#pragma once

#include <filesystem>
#include <string_view>

namespace orvane {

// Replaces the whole file at `path` with `bytes` so that a crash or a power cut at any
// moment leaves either the old content or the new one, never a mix or an empty file: the
// bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. The folder must exist. An existing file keeps its
// permissions. Failures raise std::filesystem::filesystem_error and leave the old file.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orvane
