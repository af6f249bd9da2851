/*
 * Switches a silent loop on the output on and off by comparing the user's idle time with the last
 * known playing state. The functions share one static state, which use() replaces whole. A note
 * takes over the output, and update() leaves it alone until the note has ended.
 */
#include "speech/sound_wake.h"

#include <chrono>

#include "platform/idle_clock.h"
#include "platform/sound_output.h"
#include "platform/sound_samples.h"

namespace orvane {

namespace {

struct WakeState {
    SoundOutput* output = nullptr;
    IdleClock* idle = nullptr;
    bool awake = false;
    std::chrono::steady_clock::time_point noteEnd{};
};

WakeState& state() {
    static WakeState s;
    return s;
}

const std::vector<std::int16_t>& silence() {
    static const std::vector<std::int16_t> samples = SoundSamples::silence();
    return samples;
}

const std::vector<std::int16_t>& note() {
    static const std::vector<std::int16_t> samples = SoundSamples::note();
    return samples;
}

}  // namespace

void SoundWake::use(SoundOutput* output, IdleClock* idle) { state() = WakeState{output, idle, false, {}}; }

void SoundWake::update() {
    WakeState& s = state();
    if (!s.output || !s.idle) return;
    // Without this wait an update during the note would find `awake` false and start the loop over
    // it.
    if (std::chrono::steady_clock::now() < s.noteEnd) return;
    const bool active = s.idle->idleMs() < activeWithinMs;
    if (active == s.awake) return;
    if (active) {
        // A false result leaves `awake` false, so the next update tries again while the user is
        // active.
        s.awake = s.output->play(silence(), true);
    } else {
        s.output->stop();
        s.awake = false;
    }
}

void SoundWake::playNote() {
    WakeState& s = state();
    if (!s.output) return;
    s.output->play(note(), false);
    s.awake = false;
    s.noteEnd = std::chrono::steady_clock::now() + noteLength;
}

std::string SoundWake::defaultMicrophone() {
    WakeState& s = state();
    return s.output ? s.output->defaultMicrophoneName() : std::string();
}

bool SoundWake::awake() { return state().awake; }

}  // namespace orvane
