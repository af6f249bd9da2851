#include "platform/windows/windows_audio_recorder.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr DWORD sampleRate = 16000;
// Driver messages of mmddk.h (DRV_RESERVED + 17 and + 18), which MinGW does not ship.
constexpr UINT queryFunctionInstanceId = 0x0800 + 17;
constexpr UINT queryFunctionInstanceIdSize = 0x0800 + 18;
constexpr WORD bytesPerSample = 2;

std::wstring mmError(MMRESULT code) {
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveInGetErrorTextW(code, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) return L"error " + std::to_wstring(code);
    return text;
}

std::string narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) out += c < 0x80 ? char(c) : '?';
    return out;
}

// The device's endpoint identifier (Windows Vista and later), or empty when the driver does
// not tell.
std::wstring endpointId(UINT device) {
    ULONG size = 0;
    if (waveInMessage(reinterpret_cast<HWAVEIN>(static_cast<UINT_PTR>(device)), queryFunctionInstanceIdSize,
                      reinterpret_cast<DWORD_PTR>(&size), 0) != MMSYSERR_NOERROR ||
        size < sizeof(wchar_t))
        return {};
    std::wstring id(size / sizeof(wchar_t), L'\0');
    if (waveInMessage(reinterpret_cast<HWAVEIN>(static_cast<UINT_PTR>(device)), queryFunctionInstanceId,
                      reinterpret_cast<DWORD_PTR>(id.data()), size) != MMSYSERR_NOERROR)
        return {};
    id.resize(wcsnlen(id.c_str(), id.size()));
    return id;
}

}  // namespace

struct WindowsAudioRecorder::Buffer {
    WAVEHDR header{};
    std::vector<std::uint8_t> bytes;
    bool prepared = false;
};

WindowsAudioRecorder::WindowsAudioRecorder()
    : m_window([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) { return onMessage(message, wParam, lParam); }) {}

WindowsAudioRecorder::~WindowsAudioRecorder() {
    m_onChunk = nullptr;  // nothing is delivered from a recorder being destroyed
    close();
}

std::vector<WindowsInputDevice> WindowsAudioRecorder::inputDevices() {
    std::vector<WindowsInputDevice> out;
    UINT count = waveInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        WAVEINCAPSW caps{};
        if (waveInGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        std::wstring label(caps.szPname, wcsnlen(caps.szPname, MAXPNAMELEN));
        std::wstring id = endpointId(i);
        // Without an endpoint identifier the name is the most stable thing there is.
        out.push_back({id.empty() ? L"wavein:" + label : id, label});
    }
    return out;
}

void WindowsAudioRecorder::start(const std::wstring& deviceId, ChunkHandler onChunk) {
    stop();
    UINT device = WAVE_MAPPER;
    if (!deviceId.empty()) {
        auto devices = inputDevices();
        auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.id == deviceId; });
        // inputDevices skips devices whose capabilities cannot be read; recount to find the index.
        if (it != devices.end()) {
            UINT count = waveInGetNumDevs();
            for (UINT i = 0; i < count; ++i) {
                WAVEINCAPSW caps{};
                if (waveInGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
                std::wstring label(caps.szPname, wcsnlen(caps.szPname, MAXPNAMELEN));
                std::wstring id = endpointId(i);
                if ((id.empty() ? L"wavein:" + label : id) == deviceId) {
                    device = i;
                    break;
                }
            }
        }
    }
    if (waveInGetNumDevs() == 0) throw AudioDeviceError("no recording device is available");

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = bytesPerSample;
    format.nAvgBytesPerSec = sampleRate * bytesPerSample;
    MMRESULT r = waveInOpen(&m_wave, device, &format, reinterpret_cast<DWORD_PTR>(m_window.hwnd()), 0, CALLBACK_WINDOW);
    if (r != MMSYSERR_NOERROR) {
        m_wave = nullptr;
        throw AudioDeviceError("the recording device cannot be opened: " + narrow(mmError(r)));
    }
    m_stopping = false;
    m_onChunk = std::move(onChunk);
    for (int i = 0; i < bufferCount; ++i) {
        auto b = std::make_unique<Buffer>();
        b->bytes.resize(sampleRate * bytesPerSample * chunkMs / 1000);
        b->header.lpData = reinterpret_cast<LPSTR>(b->bytes.data());
        b->header.dwBufferLength = DWORD(b->bytes.size());
        r = waveInPrepareHeader(m_wave, &b->header, sizeof(WAVEHDR));
        if (r == MMSYSERR_NOERROR) {
            b->prepared = true;
            b->header.dwUser = ++m_sequence;
            r = waveInAddBuffer(m_wave, &b->header, sizeof(WAVEHDR));
        }
        m_buffers.push_back(std::move(b));
        if (r != MMSYSERR_NOERROR) break;
    }
    if (r == MMSYSERR_NOERROR) r = waveInStart(m_wave);
    if (r != MMSYSERR_NOERROR) {
        close();
        throw AudioDeviceError("the recording device cannot be started: " + narrow(mmError(r)));
    }
}

void WindowsAudioRecorder::stop() {
    if (!m_wave || m_closing) return;
    close();
}

void WindowsAudioRecorder::close() {
    if (!m_wave || m_closing) return;
    m_closing = m_stopping = true;
    // waveInReset marks every queued buffer done, the one being filled with what it holds.
    waveInReset(m_wave);
    // Deliver, in queue order, what the buffers returned by the reset still hold; their
    // notifications, posted to our window, are discarded below.
    std::vector<Buffer*> done;
    for (auto& b : m_buffers)
        if (b->prepared && (b->header.dwFlags & WHDR_DONE) && b->header.dwBytesRecorded > 0) done.push_back(b.get());
    std::sort(done.begin(), done.end(), [](Buffer* a, Buffer* b) { return a->header.dwUser < b->header.dwUser; });
    for (Buffer* b : done) deliver(b->header);
    for (auto& b : m_buffers)
        if (b->prepared) waveInUnprepareHeader(m_wave, &b->header, sizeof(WAVEHDR));
    waveInClose(m_wave);
    m_wave = nullptr;
    m_buffers.clear();
    MSG stale;
    while (PeekMessageW(&stale, m_window.hwnd(), MM_WIM_OPEN, MM_WIM_DATA, PM_REMOVE)) {
    }
    m_onChunk = nullptr;
    m_closing = false;
}

void WindowsAudioRecorder::deliver(WAVEHDR& header) {
    DWORD n = header.dwBytesRecorded;
    header.dwBytesRecorded = 0;
    if (n > 0 && m_onChunk) m_onChunk(reinterpret_cast<const std::uint8_t*>(header.lpData), n);
}

bool WindowsAudioRecorder::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != MM_WIM_DATA) return message == MM_WIM_OPEN || message == MM_WIM_CLOSE;
    if (!m_wave || reinterpret_cast<HWAVEIN>(wParam) != m_wave) return true;
    auto* header = reinterpret_cast<WAVEHDR*>(lParam);
    auto it = std::find_if(m_buffers.begin(), m_buffers.end(), [&](const auto& b) { return &b->header == header; });
    if (it == m_buffers.end() || m_stopping) return true;
    deliver(*header);
    // The handler may have stopped the recorder.
    if (m_wave && !m_stopping) {
        header->dwUser = ++m_sequence;
        waveInAddBuffer(m_wave, header, sizeof(WAVEHDR));
    }
    return true;
}

}  // namespace orvane
