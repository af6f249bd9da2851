/*
 * Logs each play request with its own copy of the samples, including those that playSucceeds turns
 * down.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/sound_output.h"

namespace orvane {

// Records what it was asked to play instead of playing it.
class FakeSoundOutput : public SoundOutput {
public:
    struct Played {
        std::vector<std::int16_t> samples;
        bool loop;
    };

    bool play(const std::vector<std::int16_t>& samples, bool loop) override {
        played.push_back({samples, loop});
        // A refused play also clears the flag left by an earlier sound. After a successful one it
        // stays set until stop, even without loop.
        playing = playSucceeds;
        return playSucceeds;
    }
    void stop() override {
        ++stops;
        playing = false;
    }
    int outputCount() override { return outputs; }
    std::string defaultMicrophoneName() override { return microphone; }

    std::vector<Played> played;
    int stops = 0;
    bool playing = false;
    bool playSucceeds = true;
    int outputs = 1;
    std::string microphone = "Fake microphone";
};

}  // namespace orvane
