#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvane {

// The diagnostics files of the pill process, in the data folder: journal.txt (French
// labelled entries) and timings.csv (one line of measurements per delivered dictation).
// Only ever appended to; nothing reads them back.

class Journal {
public:
    // Appends `text` and one line feed (UTF-8) to the file `fileName` of the data folder,
    // creating the file when missing. Opens and closes the file at every call. Failures
    // raise std::filesystem::filesystem_error.
    static void append(std::string_view fileName, std::string_view text);

    // The same for diagnostics written on the way of a dictation: a file that cannot be
    // written (held open by another program, a full disk) is skipped, so that diagnostics
    // never cost a dictation. False when the line was not written.
    static bool note(std::string_view fileName, std::string_view text) noexcept;
};

// Local time as "2026-12-14 09:05:03.120" with milliseconds, followed by three more digits
// of microseconds when these are not zero: "2026-12-14 09:05:03.120451".
std::string journalTime(std::chrono::system_clock::time_point at = std::chrono::system_clock::now());

// The same instant in ISO 8601 form without a time zone: "2026-12-14T09:05:03.120451".
std::string timingTime(std::chrono::system_clock::time_point at = std::chrono::system_clock::now());

}  // namespace orvane
