#include "platform/windows/windows_audio_recorder.h"

#include <algorithm>

#include "platform/platform_error.h"
#include "platform/windows/wide_string.h"

namespace orvane {
namespace {

constexpr DWORD sampleRate = 16000;
constexpr WORD bytesPerSample = 2;
// Driver messages of mmddk.h (DRV_RESERVED + 17 and + 18), which MinGW does not ship.
constexpr UINT queryFunctionInstanceId = 0x0800 + 17;
constexpr UINT queryFunctionInstanceIdSize = 0x0800 + 18;

// Falls back to the bare number, such as "error 4", when the system has no text for the code.
std::string mmError(MMRESULT code) {
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveInGetErrorTextW(code, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) return "error " + std::to_string(code);
    return toUtf8(text) + " (" + std::to_string(code) + ")";
}

// waveInMessage accepts a device index in place of a handle, so a device can be queried without
// opening it.
HWAVEIN deviceHandle(UINT device) { return reinterpret_cast<HWAVEIN>(static_cast<UINT_PTR>(device)); }

// The device's endpoint identifier (Windows Vista and later); empty when the driver does not tell.
std::wstring endpointId(UINT device) {
    // Documented as a ULONG; some implementations write a whole DWORD_PTR. A zeroed DWORD_PTR
    // reads right either way (little-endian).
    DWORD_PTR size = 0;
    if (waveInMessage(deviceHandle(device), queryFunctionInstanceIdSize, reinterpret_cast<DWORD_PTR>(&size), 0) !=
            MMSYSERR_NOERROR ||
        size < sizeof(wchar_t) || size > 4096)
        return {};
    // The size is in bytes and includes the terminator: 112 bytes give 56 units, and 55 remain
    // after the trim below.
    std::wstring id(size / sizeof(wchar_t), L'\0');
    if (waveInMessage(deviceHandle(device), queryFunctionInstanceId, reinterpret_cast<DWORD_PTR>(id.data()),
                      DWORD_PTR(id.size() * sizeof(wchar_t))) != MMSYSERR_NOERROR)
        return {};
    id.resize(wcsnlen(id.c_str(), id.size()));
    return id;
}

// The index is what waveInOpen takes, but it can change as devices come and go; the identifier in
// info is what callers keep.
struct Device {
    UINT index;
    AudioInputDevice info;
};

std::vector<Device> devices() {
    std::vector<Device> out;
    const UINT count = waveInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        WAVEINCAPSW caps{};
        // A device that does not answer is skipped; the others keep their own index.
        if (waveInGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        std::string label = toUtf8(std::wstring(caps.szPname, wcsnlen(caps.szPname, MAXPNAMELEN)));
        std::wstring id = endpointId(i);
        // Without an endpoint identifier the name is the most stable thing there is.
        out.push_back({i, {id.empty() ? "wavein:" + label : toUtf8(id), label}});
    }
    return out;
}

}  // namespace

// The driver holds pointers to the header and the bytes while a buffer is queued, so neither may
// move. Each Buffer is allocated separately, which keeps its address when m_buffers grows.
struct WindowsAudioRecorder::Buffer {
    WAVEHDR header{};
    std::vector<std::uint8_t> bytes;
    bool prepared = false;
};

WindowsAudioRecorder::WindowsAudioRecorder()
    : m_window([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
          return onMessage(message, wParam, lParam);
      }) {}

WindowsAudioRecorder::~WindowsAudioRecorder() {
    // Nothing is delivered from a recorder being destroyed.
    m_onChunk = nullptr;
    m_onEnd = nullptr;
    close();
}

std::vector<AudioInputDevice> WindowsAudioRecorder::inputDevices() {
    std::vector<AudioInputDevice> out;
    for (auto& d : devices()) out.push_back(std::move(d.info));
    return out;
}

Future<void> WindowsAudioRecorder::start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) {
    try {
        if (m_wave) throw PlatformError(PlatformError::Kind::microphoneUnusable, "the microphone is already recording");
        open(deviceId);
        m_onChunk = std::move(onChunk);
        m_onEnd = std::move(onEnd);
        return Future<void>::ready();
    } catch (...) {
        return Future<void>::failed(std::current_exception());
    }
}

void WindowsAudioRecorder::open(const std::string& deviceId) {
    if (waveInGetNumDevs() == 0)
        throw PlatformError(PlatformError::Kind::noMicrophone, "no recording device is available");
    UINT device = WAVE_MAPPER;  // the system default, also for an identifier no longer present
    m_deviceId.clear();
    if (!deviceId.empty()) {
        for (const auto& d : devices())
            if (d.info.id == deviceId) {
                device = d.index;
                m_deviceId = deviceId;
                break;
            }
    }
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
        throw PlatformError(PlatformError::Kind::microphoneUnusable,
                            "the recording device cannot be opened: " + mmError(r));
    }
    m_stopping = false;
    for (int i = 0; i < bufferCount && r == MMSYSERR_NOERROR; ++i) {
        auto b = std::make_unique<Buffer>();
        b->bytes.resize(sampleRate * bytesPerSample * chunkMs / 1000);
        b->header.lpData = reinterpret_cast<LPSTR>(b->bytes.data());
        b->header.dwBufferLength = i == 0 ? sampleRate * bytesPerSample * firstChunkMs / 1000 : DWORD(b->bytes.size());
        r = waveInPrepareHeader(m_wave, &b->header, sizeof(WAVEHDR));
        if (r == MMSYSERR_NOERROR) {
            b->prepared = true;
            b->header.dwUser = ++m_sequence;
            r = waveInAddBuffer(m_wave, &b->header, sizeof(WAVEHDR));
        }
        m_buffers.push_back(std::move(b));
    }
    if (r == MMSYSERR_NOERROR) r = waveInStart(m_wave);
    if (r != MMSYSERR_NOERROR) {
        close();
        throw PlatformError(PlatformError::Kind::microphoneUnusable,
                            "the recording device cannot be started: " + mmError(r));
    }
    m_lastData = GetTickCount();
    SetTimer(m_window.hwnd(), 1, deviceCheckMs, nullptr);
}

void WindowsAudioRecorder::fail(const std::string& error) {
    if (!m_wave || m_closing) return;
    close();
    if (auto onEnd = std::exchange(m_onEnd, nullptr)) onEnd(error);
}

void WindowsAudioRecorder::checkDevice() {
    if (!m_wave || m_stopping || GetTickCount() - m_lastData < stallMs) return;
    bool listed = false;
    if (m_deviceId.empty()) {
        listed = waveInGetNumDevs() > 0;
    } else {
        for (const auto& d : devices()) listed = listed || d.info.id == m_deviceId;
    }
    if (!listed) fail("the microphone was disconnected");
}

Future<void> WindowsAudioRecorder::stop() {
    if (m_wave && !m_closing) {
        close();
        // Taken out before the call, so a handler that starts a new recording does not have its
        // new end handler overwritten.
        if (auto onEnd = std::exchange(m_onEnd, nullptr)) onEnd("");
    }
    return Future<void>::ready();
}

void WindowsAudioRecorder::close() {
    if (!m_wave || m_closing) return;
    m_closing = m_stopping = true;
    KillTimer(m_window.hwnd(), 1);
    // waveInReset marks every queued buffer done, the one being filled with what it holds.
    waveInReset(m_wave);
    // Deliver, in queue order, what the returned buffers hold, including those whose
    // notification is still waiting in the queue; those notifications are discarded below.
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
    // Whole samples only.
    const DWORD n = header.dwBytesRecorded & ~DWORD(1);
    // Zeroed before the handler runs: if the handler stops the recorder, close() skips this buffer
    // and does not deliver it twice.
    header.dwBytesRecorded = 0;
    // The span refers to the driver's buffer, which is reused afterwards, so a handler must copy
    // what it wants to keep.
    if (n > 0 && m_onChunk)
        m_onChunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(header.lpData), n));
}

bool WindowsAudioRecorder::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        checkDevice();
        return true;
    }
    if (message != MM_WIM_DATA) return message == MM_WIM_OPEN || message == MM_WIM_CLOSE;
    if (!m_wave || m_stopping || reinterpret_cast<HWAVEIN>(wParam) != m_wave) return true;
    auto* header = reinterpret_cast<WAVEHDR*>(lParam);
    auto it = std::find_if(m_buffers.begin(), m_buffers.end(), [&](const auto& b) { return &b->header == header; });
    if (it == m_buffers.end()) return true;
    m_lastData = GetTickCount();
    deliver(*header);
    // The handler may have stopped the recorder.
    if (!m_wave || m_stopping) return true;
    Buffer& buffer = **it;
    if (header->dwBufferLength != DWORD(buffer.bytes.size())) {
        // The short first buffer: prepared again at the full length.
        waveInUnprepareHeader(m_wave, header, sizeof(WAVEHDR));
        header->dwBufferLength = DWORD(buffer.bytes.size());
        header->dwFlags = 0;
        buffer.prepared = waveInPrepareHeader(m_wave, header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
        if (!buffer.prepared) return true;
    }
    header->dwUser = ++m_sequence;
    if (const MMRESULT r = waveInAddBuffer(m_wave, header, sizeof(WAVEHDR)); r != MMSYSERR_NOERROR)
        fail("the microphone stopped delivering audio: " + mmError(r));
    return true;
}

}  // namespace orvane
