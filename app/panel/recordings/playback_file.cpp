/*
 * Picks a name for the temporary audio by deleting whatever already has it, and goes on to a
 * numbered name while that deletion fails.
 */
#include "panel/recordings/playback_file.h"

#include <system_error>

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr int spareNames = 20;

}  // namespace

fs::path PlaybackFile::choose(const fs::path& folder, const std::string& extension) {
    fs::path file = folder / ("ecoute" + extension);
    for (int spare = 1; !remove(file) && spare <= spareNames; ++spare)
        file = folder / ("ecoute." + std::to_string(spare) + extension);
    return file;
}

bool PlaybackFile::remove(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    // Asks whether the file is gone, since fs::remove also returns false for a file that was never
    // there.
    return !fs::exists(file, error);
}

void PlaybackFile::removeLeftovers(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("ecoute.") && it->is_regular_file(error)) remove(it->path());
    }
}

}  // namespace orvane
