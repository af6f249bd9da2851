#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/audio_recorder.h"

namespace orvane {

// A recorder whose audio the test feeds with `deliver`.
class FakeAudioRecorder : public AudioRecorder {
public:
    std::vector<AudioInputDevice> inputDevices() override { return devices; }
    Future<void> start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) override;
    Future<void> stop() override;
    bool isRecording() const override { return recording; }

    // Passes a chunk to the running stream's handler (ignored when none runs).
    void deliver(const std::vector<std::uint8_t>& chunk);
    // Ends the running stream with a device failure.
    void fail(const std::string& error);

    std::vector<AudioInputDevice> devices{{"fake-default", "Fake microphone"}};
    std::exception_ptr startError;         // start fails with it when set
    std::vector<std::string> startedWith;  // device id of every start
    int stops = 0;
    bool recording = false;

private:
    ChunkHandler m_onChunk;
    EndHandler m_onEnd;
};

}  // namespace orvane
