#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

// The two sounds of the sound wake, as 16-bit mono PCM samples at 16,000 Hz.
class SoundSamples {
public:
    // One second of digital silence (16,000 zero samples).
    static std::vector<std::int16_t> silence();

    // The ready tone: 1,920 samples (120 ms) of an 880 Hz sine at 15 % of full scale, with a
    // linear rise over the first 240 samples and a linear fall over the last 240.
    static std::vector<std::int16_t> note();
};

}  // namespace orvane
