#pragma once

#include <memory>

#include "platform/sound_output.h"

class QAudioSink;
class QIODevice;

namespace orvane {

// Sounds through QAudioSink on the default output (PulseAudio here), from memory.
class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    bool play(const std::vector<std::int16_t>& samples, bool loop) override;
    void stop() override;
    int outputCount() override;
    std::string defaultMicrophoneName() override;

private:
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QIODevice> m_source;
};

}  // namespace orvane
