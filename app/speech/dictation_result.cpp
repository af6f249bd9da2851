/*
 * Joins a finished dictation's segments into one text and one raw transcript and adds up their
 * audio lengths, afresh on each call.
 */
#include "speech/dictation_result.h"

namespace orvane {

std::string DictationResult::text() const {
    std::string joined;
    for (const auto& segment : segments) {
        const auto begin = segment.text.find_first_not_of(" \t");
        if (begin == std::string::npos) continue;
        const auto end = segment.text.find_last_not_of(" \t");
        // The segments " Hello ", "  " and "world" give "Hello world": the blank one is skipped
        // before this step, so it adds no second space.
        if (!joined.empty() && joined.back() != '\n' && joined.back() != '\r') joined += ' ';
        joined.append(segment.text, begin, end - begin + 1);
    }
    return joined;
}

std::string DictationResult::raw() const {
    std::string joined;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += segments[i].raw;
    }
    return joined;
}

std::int64_t DictationResult::audioMs() const {
    std::int64_t total = 0;
    for (const auto& segment : segments) total += segment.audioMs;
    return total;
}

}  // namespace orvane
