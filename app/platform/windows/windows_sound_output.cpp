/*
 * Plays 16-bit samples by wrapping them in a WAV file in memory and handing its address to
 * PlaySoundW, which returns while the sound is still playing. For that reason play passes the file
 * built by wavFile through keep, which owns the bytes from then on. The device queries share no
 * state with playback.
 */
#include "platform/windows/windows_sound_output.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/windows/wide_string.h"

namespace orvane {
namespace {

// The header spells the flags as plain numbers; a mismatch with the Windows constants stops the
// build here.
static_assert((SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT) == WindowsSoundOutput::loopFlags);
static_assert((SND_MEMORY | SND_ASYNC | SND_NODEFAULT) == WindowsSoundOutput::onceFlags);
static_assert(SND_ASYNC == WindowsSoundOutput::stopFlags);
static_assert(sizeof(WAVEINCAPSW) == 80);

// Writes little-endian values into a file of known size.
struct Writer {
    // Never grown by the writer: the caller must size it for everything that will be written.
    std::vector<std::uint8_t>& out;
    size_t at = 0;
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t(v >> (8 * i));
    }
    void u16(std::uint16_t v) {
        out[at++] = std::uint8_t(v);
        out[at++] = std::uint8_t(v >> 8);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t(t[i]);
    }
};

}  // namespace

std::vector<std::uint8_t> WindowsSoundOutput::wavFile(const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    // Three samples give 6 data bytes, a file of 50 bytes and a RIFF size of 42, which leaves out
    // the first 8 bytes.
    std::vector<std::uint8_t> out(44 + size_t(dataBytes));
    Writer w{out};
    w.tag("RIFF");
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);     // size of the format chunk
    w.u16(1);      // PCM
    w.u16(1);      // mono
    w.u32(16000);  // samples per second
    w.u32(32000);  // bytes per second
    w.u16(2);      // block alignment
    w.u16(16);     // bits per sample
    w.tag("data");
    w.u32(dataBytes);
    for (std::int16_t s : samples) w.u16(std::uint16_t(s));
    return out;
}

const std::vector<std::uint8_t>& WindowsSoundOutput::keep(std::vector<std::uint8_t> file) {
    // Compared by content, so playing the same samples again reuses the stored file and adds no
    // memory.
    for (const auto& f : m_files)
        if (*f == file) return *f;
    // Each file has its own allocation: when m_files grows, only the pointers move, and an address
    // that PlaySoundW is still reading stays valid.
    m_files.push_back(std::make_unique<const std::vector<std::uint8_t>>(std::move(file)));
    return *m_files.back();
}

bool WindowsSoundOutput::play(const std::vector<std::int16_t>& samples, bool loop) {
    const auto& file = keep(wavFile(samples));
    return PlaySoundW(reinterpret_cast<LPCWSTR>(file.data()), nullptr, loop ? loopFlags : onceFlags) != FALSE;
}

void WindowsSoundOutput::stop() { PlaySoundW(nullptr, nullptr, stopFlags); }

int WindowsSoundOutput::outputCount() { return int(waveOutGetNumDevs()); }

std::string WindowsSoundOutput::defaultMicrophoneName() {
    WAVEINCAPSW caps{};
    if (waveInGetDevCapsW(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return "";
    return toUtf8(std::wstring(caps.szPname, wcsnlen(caps.szPname, MAXPNAMELEN)));
}

}  // namespace orvane
