#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// One processed segment of a dictation.
struct SegmentResult {
    std::string raw;                // the transcript exactly as the speech service returned it
    std::string text;               // formatted text, or the service's rewrite, or the transcript
    std::int64_t audioMs = 0;       // audio duration reported by the speech service
    std::int64_t transcribeMs = 0;  // from the start of processing until the transcript arrived
    std::int64_t formatMs = 0;      // from the transcript until the result was complete

    bool operator==(const SegmentResult&) const = default;
};

// What a dictation has completed so far: the segments in audio order with no gap, and the
// number of audio bytes, from the start of the dictation, that they cover.
struct DictationProgress {
    std::vector<SegmentResult> segments;
    std::int64_t bytes = 0;
    bool command = false;

    bool operator==(const DictationProgress&) const = default;
};

// The outcome of a finished dictation.
struct DictationResult {
    std::vector<SegmentResult> segments;
    bool command = false;

    // The segments' texts, each trimmed of spaces and tabs at both ends (line breaks stay),
    // empty ones skipped, joined by one space unless the text so far ends in a line break.
    std::string text() const;
    // The raw transcripts joined with one space, untrimmed, empty ones included.
    std::string raw() const;
    // The sum of the segments' reported durations.
    std::int64_t audioMs() const;
};

}  // namespace orvane
