/*
 * Plays a recorder without a device: the test pushes chunks in and ends the stream through stop or
 * fail. Handlers run synchronously inside those calls.
 */
#include "platform/fake/fake_audio_recorder.h"

#include "platform/platform_error.h"

namespace orvane {

Future<void> FakeAudioRecorder::start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) {
    // Noted before the checks, so refused starts are listed too.
    startedWith.push_back(deviceId);
    if (startError) return Future<void>::failed(startError);
    if (recording)
        return Future<void>::failed(std::make_exception_ptr(
            PlatformError(PlatformError::Kind::microphoneUnusable, "the recorder is already running")));
    m_onChunk = std::move(onChunk);
    m_onEnd = std::move(onEnd);
    recording = true;
    return Future<void>::ready();
}

Future<void> FakeAudioRecorder::stop() {
    ++stops;
    if (recording) {
        recording = false;
        // The state is cleared before the handler runs, so a handler that starts a new stream does
        // not have its new handlers wiped.
        auto end = std::move(m_onEnd);
        m_onChunk = nullptr;
        if (end) end("");
    }
    return Future<void>::ready();
}

void FakeAudioRecorder::deliver(const std::vector<std::uint8_t>& chunk) {
    if (recording && m_onChunk) m_onChunk(std::span<const std::uint8_t>(chunk.data(), chunk.size()));
}

void FakeAudioRecorder::fail(const std::string& error) {
    // A stream already ended is not ended twice.
    if (!recording) return;
    recording = false;
    auto end = std::move(m_onEnd);
    m_onChunk = nullptr;
    if (end) end(error);
}

}  // namespace orvane
