#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "speech/dictation_result.h"

namespace orvane {

// A dictation that could not be completed, kept on disk so that it can be retried after a
// restart: its whole audio in "kept.pcm" and the progress already made in "kept.json",
// both directly in the data folder, for the account that made it. One at a time.
struct KeptDictation {
    std::string audio;  // 16-bit little-endian mono PCM at 16 kHz, from the first byte
    DictationProgress progress;

    // Writes both files. A file-system error removes both (the dictation then lives in
    // memory only) and is not passed on.
    static void save(const std::filesystem::path& folder, const std::string& uid, std::string_view audio,
                     const DictationProgress& progress);
    // Rewrites "kept.json" only; a file-system error is ignored.
    static void update(const std::filesystem::path& folder, const std::string& uid, const DictationProgress& progress);
    // The kept dictation of this account, or none. Files that are too old (7 days) or
    // cannot be read or are not JSON are removed; another account's files stay; a field
    // missing or of the wrong type raises FormatError and leaves the files.
    static std::optional<KeptDictation> load(const std::filesystem::path& folder, const std::string& uid);
    // Deletes both files, each when present; errors are ignored.
    static void clear(const std::filesystem::path& folder);

    static std::filesystem::path audioFile(const std::filesystem::path& folder) { return folder / "kept.pcm"; }
    static std::filesystem::path descriptionFile(const std::filesystem::path& folder) { return folder / "kept.json"; }
};

}  // namespace orvane
