#pragma once

#include <filesystem>
#include <string_view>

namespace orvane {

// How far writeFileAtomically takes the new content before it returns.
enum class Durability {
    // On the disk: a power cut afterwards still finds the new content.
    synced,
    // Handed to the system, without waiting for the disk (which can take hundreds of
    // milliseconds on a busy one): every process, this one after a crash included, sees
    // the new content; a power cut soon afterwards may bring back the old one.
    handedOver,
};

// Replaces the whole file at `path` with `bytes` so that a crash or a power cut at any
// moment leaves either the old content or the new one, never a mix or an empty file: the
// bytes go to a temporary file in the same folder, are flushed to disk (`synced`), and the
// temporary file is renamed over the target. The folder must exist. An existing file keeps
// its permissions. Failures raise std::filesystem::filesystem_error and leave the old file.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         Durability durability = Durability::synced);

}  // namespace orvane
