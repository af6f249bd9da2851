#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace orvane {

class IdleClock;
class SoundOutput;

// Keeps the default audio output awake while the user is active (an endless loop of
// digital silence, stopped after two minutes without input), plays the ready sound, and
// names the system's first recording device. Process-wide state of the pill process.
class SoundWake {
public:
    // The services it plays through and reads the idle time from; both must outlive every
    // later call. Until then every operation does nothing.
    static void use(SoundOutput* output, IdleClock* idle);

    // Starts or stops the silent loop; called once at start-up and then every second.
    static void update();
    // Plays the ready sound once; the loop resumes at the first update 400 ms later.
    static void playNote();
    // The name of the first recording device, "" when there is none.
    static std::string defaultMicrophone();
    // Whether the silent loop is playing.
    static bool awake();

    static constexpr std::uint32_t activeWithinMs = 120'000;
    static constexpr std::chrono::milliseconds noteLength{400};
};

}  // namespace orvane
