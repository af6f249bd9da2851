#pragma once

#include <memory>

#include "platform/audio_recorder.h"
#include "platform/x11/chunk_gatherer.h"

class QAudioSource;
class QIODevice;
class QMediaDevices;
class QTimer;

namespace orvane {

// Capture through QAudioSource (PulseAudio here) in push mode, with a short buffer so that
// the first chunk comes early; later reads are gathered into chunks of the usual length. The
// sound server moves a stream whose microphone goes away to another one; the recorder ends the
// stream instead, as a device failure, once the device it opened is no longer listed (Qt 6.4
// does not signal the change: the list is looked at twice a second while recording).
class QtAudioRecorder : public AudioRecorder {
public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;

    std::vector<AudioInputDevice> inputDevices() override;
    Future<void> start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) override;
    Future<void> stop() override;
    bool isRecording() const override { return m_source != nullptr; }

    // Bytes asked of the audio server per buffer (10 ms), and the least a chunk holds after
    // the first one (40 ms).
    static constexpr int bufferBytes = 320;
    static constexpr int chunkBytes = 1280;

private:
    void drain();
    void deliver(const QByteArray& chunk);
    void end(const std::string& error);
    void checkDeviceStillThere();

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_stream = nullptr;  // owned by m_source
    ChunkGatherer m_gatherer{chunkBytes};
    ChunkHandler m_onChunk;
    EndHandler m_onEnd;
    QByteArray m_deviceId;  // of the device being recorded
    std::unique_ptr<QMediaDevices> m_devices;
    std::unique_ptr<QTimer> m_deviceCheck;
};

}  // namespace orvane
