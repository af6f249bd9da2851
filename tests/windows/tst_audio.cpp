// The ready tone's bytes, PlaySoundW, the device names, and the recorder capturing a 1 kHz tone
// that the runner script plays into the PulseAudio microphone; and the same without a server.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/platform_error.h"
#include "platform/sound_samples.h"
#include "platform/windows/windows_audio_recorder.h"
#include "platform/windows/windows_sound_output.h"
#include "win_test.h"

using namespace orvane;

namespace {

std::int16_t sampleAt(const std::vector<std::uint8_t>& wav, size_t i) {
    return std::int16_t(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
}

struct Capture {
    std::vector<std::int16_t> samples;
    size_t chunks = 0;
    std::vector<size_t> sizes;
    LARGE_INTEGER started{}, first{};  // performance counter at the start and at the first chunk
    bool oddChunk = false;
    int ends = 0;
    std::string endError = "<none>";
    AudioRecorder::ChunkHandler onChunk() {
        return [this](std::span<const std::uint8_t> c) {
            if (chunks++ == 0) QueryPerformanceCounter(&first);
            sizes.push_back(c.size());
            oddChunk |= c.size() % 2 != 0;
            for (size_t i = 0; i + 1 < c.size(); i += 2) samples.push_back(std::int16_t(c[i] | (c[i + 1] << 8)));
        };
    }
    AudioRecorder::EndHandler onEnd() {
        return [this](const std::string& e) {
            ++ends;
            endError = e;
        };
    }
};

}  // namespace

WIN_TEST(readyToneAndSilenceAsWavFiles) {
    const auto note = WindowsSoundOutput::wavFile(SoundSamples::note());
    CHECK_EQ(note.size(), size_t(3884));
    const unsigned char header[44] = {'R', 'I', 'F', 'F', 0x24, 0x0F, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                                      ' ', 16,  0,   0,   0,    1,    0,   1,   0,   0x80, 0x3E, 0,    0,   0x00, 0x7D,
                                      0,   0,   2,   0,   16,   0,    'd', 'a', 't', 'a',  0x00, 0x0F, 0,   0};
    CHECK(std::memcmp(note.data(), header, 44) == 0);
    // First and last samples are 0; full amplitude (15 % of full scale) from 240 to 1679.
    CHECK_EQ(sampleAt(note, 0), std::int16_t(0));
    CHECK_EQ(sampleAt(note, 1919), std::int16_t(0));
    CHECK_EQ(sampleAt(note, 1), std::int16_t(7));
    CHECK_EQ(sampleAt(note, 5), std::int16_t(101));
    CHECK_EQ(sampleAt(note, 240), std::int16_t(4674));
    CHECK_EQ(sampleAt(note, 241), std::int16_t(4913));
    CHECK_EQ(sampleAt(note, 1679), std::int16_t(4065));
    CHECK_EQ(sampleAt(note, 1680), std::int16_t(2877));
    int peak = 0;
    for (size_t i = 240; i < 1680; ++i) peak = std::max(peak, std::abs(int(sampleAt(note, i))));
    CHECK_EQ(peak, 4915);

    const auto silence = WindowsSoundOutput::wavFile(SoundSamples::silence());
    CHECK_EQ(silence.size(), size_t(32044));
    CHECK_EQ(silence[40] | (silence[41] << 8) | (silence[42] << 16), 32000);
    bool allZero = true;
    for (size_t i = 44; i < silence.size(); ++i) allZero &= silence[i] == 0;
    CHECK(allZero);
}

WIN_TEST(playsFromMemoryAndNamesDevices) {
    WindowsSoundOutput sound;
    CHECK(sound.outputCount() >= 1);
    CHECK(sound.play(SoundSamples::silence(), true));
    wintest::pump(200);
    CHECK(sound.play(SoundSamples::note(), false));  // replaces the loop
    wintest::pump(200);
    CHECK(sound.play(SoundSamples::silence(), true));
    sound.stop();
    std::string mic = sound.defaultMicrophoneName();
    CHECK(!mic.empty());
    CHECK(mic.size() <= 32 * 3);  // szPname holds at most 32 UTF-16 units
    std::printf("    default microphone: %s, outputs: %d\n", mic.c_str(), sound.outputCount());
}

WIN_TEST(recorderCapturesTheFedTone) {
    WindowsAudioRecorder recorder;
    auto devices = recorder.inputDevices();
    CHECK(!devices.empty());
    for (const auto& d : devices) std::printf("    input device: %s [%s]\n", d.label.c_str(), d.id.c_str());

    Capture capture;
    QueryPerformanceCounter(&capture.started);
    auto started = recorder.start("", capture.onChunk(), capture.onEnd());
    CHECK(started.isReady() && !started.hasError());
    CHECK(recorder.isRecording());
    // One stream at a time.
    CHECK_THROWS(recorder.start("", capture.onChunk(), capture.onEnd()).get(), PlatformError);

    wintest::pump(1500);
    auto stopped = recorder.stop();
    CHECK(stopped.isReady() && !stopped.hasError());
    CHECK(!recorder.isRecording());
    CHECK_EQ(capture.ends, 1);
    CHECK_EQ(capture.endError, std::string(""));
    CHECK(!capture.oddChunk);
    const size_t n = capture.samples.size();
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    std::printf("    captured %zu samples in %zu chunks, the first %.1f ms after the start\n", n, capture.chunks,
                double(capture.first.QuadPart - capture.started.QuadPart) * 1000.0 / double(frequency.QuadPart));
    CHECK(n >= 16000);      // at least a second of the 1.5 s
    CHECK(n <= 16000 * 3);  // and not a flood
    // The first chunk is short, so that it comes early; the rest are full buffers (the last
    // one, cut by the stop, aside).
    const size_t full = 32 * WindowsAudioRecorder::chunkMs;
    CHECK_EQ(capture.sizes.front(), size_t(32 * WindowsAudioRecorder::firstChunkMs));
    CHECK(std::count(capture.sizes.begin() + 1, capture.sizes.end() - 1, full) == std::ptrdiff_t(capture.chunks - 2));

    // The 1 kHz tone at 30 % of full scale: loud, and about 2,000 zero crossings a second.
    // Skip the start, where the stream may still be filling.
    const size_t from = n / 4;
    double energy = 0;
    int crossings = 0;
    for (size_t i = from; i < n; ++i) {
        energy += double(capture.samples[i]) * capture.samples[i];
        if (i > from && (capture.samples[i - 1] < 0) != (capture.samples[i] < 0)) ++crossings;
    }
    const double rms = std::sqrt(energy / double(n - from));
    const double perSecond = crossings * 16000.0 / double(n - from);
    std::printf("    rms %.0f, zero crossings %.0f per second\n", rms, perSecond);
    CHECK(rms > 3000);
    CHECK(perSecond > 1800 && perSecond < 2200);

    // Nothing arrives after the stop, and a second stop does nothing.
    const size_t after = capture.samples.size();
    wintest::pump(200);
    CHECK_EQ(capture.samples.size(), after);
    CHECK(recorder.stop().isReady());
    CHECK_EQ(capture.ends, 1);

    // An identifier that no longer exists opens the default device; a listed one opens it.
    Capture again;
    CHECK(!recorder.start("gone-device", again.onChunk(), again.onEnd()).hasError());
    wintest::pump(300);
    CHECK(!recorder.stop().hasError());
    CHECK(!again.samples.empty());
    Capture chosen;
    CHECK(!recorder.start(devices.front().id, chosen.onChunk(), chosen.onEnd()).hasError());
    wintest::pump(300);
    CHECK(!recorder.stop().hasError());
    CHECK(!chosen.samples.empty());
}

// With no sound server at all: no devices, clear errors, no hang. The Wine runner starts
// this role with PULSE_SERVER pointing nowhere (the sound driver reads the variable at start).
WIN_CHILD(withoutSound) {
    WindowsSoundOutput sound;
    WindowsAudioRecorder recorder;
    if (!recorder.inputDevices().empty()) return 10;
    if (!sound.defaultMicrophoneName().empty()) return 11;
    if (sound.outputCount() != 0) return 12;
    sound.play(SoundSamples::note(), false);  // must simply not crash
    Capture capture;
    auto started = recorder.start("", capture.onChunk(), capture.onEnd());
    if (!started.hasError()) return 13;
    try {
        started.get();
    } catch (const PlatformError& e) {
        if (std::string(e.what()) != "no recording device is available") return 14;
    }
    if (recorder.isRecording() || capture.ends != 0) return 15;
    return 0;
}
