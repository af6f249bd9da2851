#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound_output.h"

namespace orvane {

// Short sounds from memory with PlaySoundW; device counts and names from winmm.
class WindowsSoundOutput : public SoundOutput {
public:
    // PlaySoundW with SND_MEMORY | SND_ASYNC | SND_NODEFAULT (7), plus SND_LOOP when looping
    // (15). The result is PlaySoundW's.
    bool play(const std::vector<std::int16_t>& samples, bool loop) override;
    // PlaySoundW with no sound and SND_ASYNC (1).
    void stop() override;
    int outputCount() override;
    // waveInGetDevCapsW for device 0 (WAVEINCAPSW, 80 bytes); "" on any error.
    std::string defaultMicrophoneName() override;

    // The samples as a complete WAV file: 44-byte header, 16-bit mono PCM at 16,000 Hz.
    static std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples);
    static constexpr unsigned loopFlags = 15, onceFlags = 7, stopFlags = 1;

private:
    // Every file played stays in memory for the life of this object: Windows reads it from
    // there after PlaySoundW has returned. Only a few distinct sounds are ever played.
    const std::vector<std::uint8_t>& keep(std::vector<std::uint8_t> file);
    std::vector<std::unique_ptr<const std::vector<std::uint8_t>>> m_files;
};

}  // namespace orvane
