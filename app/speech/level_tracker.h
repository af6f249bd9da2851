#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

// Loudness of dictation audio (16-bit little-endian mono PCM at 16 kHz) and the pauses in
// it: the level of every chunk, a background floor that follows the quietest level and
// rises by one decibel per second of audio, a speech peak that follows the loudest and
// falls by one decibel per second, and the time since the last loud chunk. A segment is
// ready to close at a pause of 700 ms after at least 15 s that contained speech, and in
// any case at 100 s.
class LevelTracker {
public:
    static constexpr double silent = -90.0;
    static constexpr std::int64_t bytesPerMs = 32;
    static constexpr std::int64_t pauseMs = 700;
    static constexpr std::int64_t pauseAfterMs = 15'000;
    static constexpr std::int64_t longestMs = 100'000;

    // The level of one chunk in dB full scale: the RMS of its samples (a last odd byte is
    // ignored; at least 1) against full scale. -90 for a chunk without a whole sample.
    static double level(std::string_view chunk);

    // Measures a chunk and updates the floor, the peak and the pause.
    void add(std::string_view chunk);
    // Whether a segment holding `segmentBytes` of audio should close now.
    bool segmentDone(std::int64_t segmentBytes) const;
    // A new segment starts: nothing heard in it yet. Floor, peak and pause carry on.
    void newSegment() { m_heard = false; }

    double lastLevel() const { return m_level; }
    double floor() const { return m_floor; }
    double peak() const { return m_peak; }
    std::int64_t silenceMs() const { return m_silenceMs; }
    bool heard() const { return m_heard; }

private:
    double m_level = silent;
    double m_floor = -60.0;
    double m_peak = silent;
    std::int64_t m_silenceMs = 0;
    bool m_heard = false;
};

}  // namespace orvane
