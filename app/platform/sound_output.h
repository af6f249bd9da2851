#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// Plays short sounds from memory on the default audio output, one at a time per process
// (PlaySoundW with SND_MEMORY | SND_ASYNC). Samples are 16-bit mono PCM at 16,000 Hz.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Starts playing `samples` (once, or endlessly when `loop`), replacing whatever this
    // process was playing, and returns at once. The samples are copied. False when playing
    // could not start (no output device, no audio server).
    virtual bool play(const std::vector<std::int16_t>& samples, bool loop) = 0;

    // Stops whatever this process plays.
    virtual void stop() = 0;

    // Number of audio output devices (waveOutGetNumDevs); 0 when none or unknown.
    virtual int outputCount() = 0;

    // Name of the system's first (default) recording device; "" when there is none.
    virtual std::string defaultMicrophoneName() = 0;
};

}  // namespace orvane
