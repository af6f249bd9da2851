#pragma once

#include <filesystem>
#include <string>

namespace orvane {

// The temporary copy of a recording's audio that the recording page plays, in the data
// folder, named "ecoute" and the stored file's extension. Windows neither deletes nor replaces a
// file that a player still holds open, so a copy that outlives its page never blocks the next
// one: the next page takes another "ecoute." name, and the settings process removes them all at
// its next start.
class PlaybackFile {
public:
    // The file for a recording stored as `extension` (".wav"): "ecoute.wav" when it is absent or
    // can be removed now, else "ecoute.1.wav", "ecoute.2.wav", ...
    static std::filesystem::path choose(const std::filesystem::path& folder, const std::string& extension);

    // Removes `file`; false while it cannot be removed yet (still open elsewhere).
    static bool remove(const std::filesystem::path& file);

    // Removes every file (not folder) directly in `folder` whose name begins with "ecoute.".
    static void removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace orvane
