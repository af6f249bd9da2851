#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/windows/message_window.h"

namespace orvane {

// No recording device, or the chosen one cannot be opened.
class AudioDeviceError : public Error {
public:
    using Error::Error;
};

// One input device: an identifier that stays the same while the device is plugged in, and the
// name Windows shows for it.
struct WindowsInputDevice {
    std::wstring id;
    std::wstring label;
};

// The microphone through winmm's waveIn: 16-bit mono PCM at 16,000 Hz, no processing of ours.
// Buffers come back as MM_WIM_DATA messages to a window of this object, so chunks are
// delivered on the thread that runs the message loop, between its other events.
class WindowsAudioRecorder {
public:
    using ChunkHandler = std::function<void(const std::uint8_t* data, std::size_t size)>;

    // Length of one buffer, and so of most chunks.
    static constexpr DWORD chunkMs = 40;
    static constexpr int bufferCount = 10;

    WindowsAudioRecorder();
    WindowsAudioRecorder(const WindowsAudioRecorder&) = delete;
    WindowsAudioRecorder& operator=(const WindowsAudioRecorder&) = delete;
    ~WindowsAudioRecorder();

    static std::vector<WindowsInputDevice> inputDevices();

    // Opens the device with that identifier, or the system's default one when `deviceId` is
    // empty or matches no device, and starts delivering chunks. AudioDeviceError when there is
    // no device or it cannot be opened.
    void start(const std::wstring& deviceId, ChunkHandler onChunk);
    // Stops recording; audio already captured is delivered before this returns. Idempotent.
    void stop();
    bool isRecording() const { return m_wave != nullptr; }

private:
    struct Buffer;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void deliver(WAVEHDR& header);
    void close();

    MessageWindow m_window;
    HWAVEIN m_wave = nullptr;
    bool m_stopping = false;
    bool m_closing = false;
    DWORD_PTR m_sequence = 0;  // queue order of the buffers, kept in WAVEHDR.dwUser
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    ChunkHandler m_onChunk;
};

}  // namespace orvane
