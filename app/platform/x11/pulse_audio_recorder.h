#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_recorder.h"
#include "platform/x11/chunk_gatherer.h"
#include "platform/x11/pulse_handles.h"

namespace orvane {

// Capture from PulseAudio, with a short fragment (10 ms) so that the first chunk comes early.
// The reads are gathered into chunks of the usual length on PulseAudio's own thread, and the
// event loop wakes once per chunk, not once per read. The sound server moves a stream whose
// microphone goes away to another one; the recorder ends the stream instead, as a device
// failure, when the device it opened is removed.
class PulseAudioRecorder : public AudioRecorder {
public:
    PulseAudioRecorder();
    ~PulseAudioRecorder() override;

    std::vector<AudioInputDevice> inputDevices() override;
    Future<void> start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) override;
    Future<void> stop() override;
    bool isRecording() const override { return m_stream != nullptr; }

    // Bytes asked of the audio server per read (10 ms), and the least a chunk holds after
    // the first one (40 ms).
    static constexpr std::uint32_t fragmentBytes = 320;
    static constexpr int chunkBytes = 1280;

private:
    struct Source {
        std::string name, description;
    };

    // With the loop's lock held.
    bool connected();
    void wait(Operation operation);
    std::vector<Source> sources();
    void read();
    QList<QByteArray> takeReady();

    // On the event loop.
    void deliverReady();
    void deliver(const QList<QByteArray>& chunks);
    void end(std::uint64_t stream, const std::string& error);

    // On PulseAudio's thread: hands `what` to the event loop.
    void post(std::function<void()> what);

    ThreadedMainloop m_loop;
    Context m_context;
    Stream m_stream;
    std::uint32_t m_sourceIndex = PA_INVALID_INDEX;
    std::uint64_t m_streamNumber = 0;  // of the stream under way; what an ended one posted is dropped
    bool m_streamUp = false;
    // Filled on PulseAudio's thread, emptied on the event loop, both with the lock held.
    ChunkGatherer m_gatherer{chunkBytes};
    QList<QByteArray> m_ready;
    bool m_readyPosted = false;
    ChunkHandler m_onChunk;
    EndHandler m_onEnd;
    std::unique_ptr<QObject> m_receiver;  // what is posted runs in its thread, and not after it is gone
};

}  // namespace orvane
