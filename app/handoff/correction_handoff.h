#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// The corrected spelling that the correction window hands back to the pill: correction.json
// in the data folder, {"text": "Dupont", "language": "fr"}. The pill removes the file before
// it starts the window and reads it once the window's process has ended; no file means the
// correction was cancelled.
struct CorrectionHandoff {
    QString text;
    std::string language;

    static std::filesystem::path file(const std::filesystem::path& dataFolder);

    // Writes the file whole (the data folder is created when missing).
    void write(const std::filesystem::path& dataFolder) const;

    // Reads and removes the file. None when there is no file; FormatError when it is not
    // a JSON object with the two texts (the file is removed all the same).
    static std::optional<CorrectionHandoff> take(const std::filesystem::path& dataFolder);

    // Removes a file left from an earlier correction; errors are ignored.
    static void discard(const std::filesystem::path& dataFolder);
};

}  // namespace orvane
