#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <vector>

#include "platform/audio_recorder.h"
#include "platform/windows/message_window.h"

namespace orvane {

// The microphone through winmm's waveIn: 16-bit mono PCM at 16,000 Hz, no processing of ours.
// Filled buffers come back as MM_WIM_DATA messages to a window of this object, so chunks are
// delivered on the thread that runs the message loop, between its other events.
//
// waveIn does not report the end of a stream whose device was unplugged: its buffers just stop
// coming back. While recording, a timer of the same window looks whether they stalled; when
// they have, and the device is no longer listed (or a buffer cannot be queued again), the
// stream ends as a device failure.
class WindowsAudioRecorder : public AudioRecorder {
public:
    // Length of one buffer, and so of most chunks, and how many are queued. The first buffer
    // of a stream is filled to `firstChunkMs` only, so that the first audio comes early; it
    // goes back into the queue at the full length.
    static constexpr DWORD chunkMs = 40;
    static constexpr DWORD firstChunkMs = 10;
    static constexpr int bufferCount = 10;
    // How often a stall is looked for, and how long without a buffer counts as one.
    static constexpr UINT deviceCheckMs = 500;
    static constexpr DWORD stallMs = 1000;

    WindowsAudioRecorder();
    WindowsAudioRecorder(const WindowsAudioRecorder&) = delete;
    WindowsAudioRecorder& operator=(const WindowsAudioRecorder&) = delete;
    ~WindowsAudioRecorder() override;

    // In waveIn order: device 0, the system's first recording device, first. The identifier is
    // the device's endpoint identifier, or "wavein:" and its name when the driver has none.
    std::vector<AudioInputDevice> inputDevices() override;
    Future<void> start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) override;
    Future<void> stop() override;
    bool isRecording() const override { return m_wave != nullptr; }

private:
    struct Buffer;
    void open(const std::string& deviceId);
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void deliver(WAVEHDR& header);
    void close();
    // Ends the stream with a device failure.
    void fail(const std::string& error);
    void checkDevice();

    MessageWindow m_window;
    HWAVEIN m_wave = nullptr;
    bool m_stopping = false;
    bool m_closing = false;
    DWORD_PTR m_sequence = 0;
    std::string m_deviceId;  // of the opened device; empty for the system default
    DWORD m_lastData =
        0;  // GetTickCount of the last buffer back  // queue order of the buffers, kept in WAVEHDR.dwUser
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    ChunkHandler m_onChunk;
    EndHandler m_onEnd;
};

}  // namespace orvane
