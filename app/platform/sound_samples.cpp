/*
 * Computes both sounds afresh on each call and returns them by value.
 */
#include "platform/sound_samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

std::vector<std::int16_t> SoundSamples::silence() { return std::vector<std::int16_t>(16000, 0); }

std::vector<std::int16_t> SoundSamples::note() {
    constexpr int count = 1920;
    std::vector<std::int16_t> samples(count);
    for (int i = 0; i < count; ++i) {
        // The factor is 0 at i = 0 and i = 1919 and 0.5 at i = 120, so the tone begins and ends
        // without a click.
        const double envelope = std::min(1.0, std::min(i, count - 1 - i) / 240.0);
        const double value = envelope * 4915.05 * std::sin(2 * std::numbers::pi * 880 * i / 16000.0);
        samples[i] = static_cast<std::int16_t>(std::round(value));  // halves away from zero
    }
    return samples;
}

}  // namespace orvane
