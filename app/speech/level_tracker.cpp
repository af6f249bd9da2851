/*
 * Turns each chunk of PCM into a loudness and judges it against levels adapted from the audio so
 * far. `add` must see a chunk before `segmentDone` is asked about it, since the pause tested there
 * is counted in `add`.
 */
#include "speech/level_tracker.h"

#include <algorithm>
#include <cmath>

namespace orvane {

double LevelTracker::level(std::string_view chunk) {
    const std::size_t samples = chunk.size() / 2;
    if (samples == 0) return silent;
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    double sum = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const auto sample = std::int16_t(std::uint16_t(bytes[2 * i]) | std::uint16_t(bytes[2 * i + 1]) << 8);
        sum += double(sample) * double(sample);
    }
    const double rms = std::max(1.0, std::sqrt(sum / double(samples)));
    return 20.0 * std::log10(rms / 32768.0);
}

void LevelTracker::add(std::string_view chunk) {
    const double l = level(chunk);
    const auto ms = std::int64_t(chunk.size()) / bytesPerMs;
    m_level = l;
    m_floor = l < m_floor ? l : m_floor + double(ms) / 1000.0;
    m_peak = l > m_peak ? l : m_peak - double(ms) / 1000.0;
    // Loud means more than 15 dB above the floor and less than 30 dB below the peak: floor -60 and
    // peak -10 give max(-45, -40) = -40.
    const double threshold = std::max(m_floor + 15.0, m_peak - 30.0);
    if (l > threshold) {
        m_silenceMs = 0;
        m_heard = true;
    } else {
        m_silenceMs += ms;
    }
}

bool LevelTracker::segmentDone(std::int64_t segmentBytes) const {
    // At 32 bytes per ms, 480,000 bytes make the 15 s after which a pause counts.
    const auto ms = segmentBytes / bytesPerMs;
    return (m_heard && ms >= pauseAfterMs && m_silenceMs >= pauseMs) || ms >= longestMs;
}

}  // namespace orvane
