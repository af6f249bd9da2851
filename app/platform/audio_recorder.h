#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/future.h"

namespace orvane {

struct AudioInputDevice {
    std::string id;     // stable identifier, what the configuration stores
    std::string label;  // name shown to the user
    friend bool operator==(const AudioInputDevice&, const AudioInputDevice&) = default;
};

// Captures 16-bit signed little-endian mono PCM at 16,000 Hz (32 bytes per millisecond)
// from one input device, with no automatic gain, echo cancellation or noise suppression.
// One stream at a time.
class AudioRecorder {
public:
    using ChunkHandler = std::function<void(std::span<const std::uint8_t> chunk)>;
    // Called once when the stream ends: after stop(), or with a message when the device
    // failed or vanished while recording ("" for an ordinary end).
    using EndHandler = std::function<void(const std::string& error)>;

    virtual ~AudioRecorder() = default;

    // The input devices, the default one first.
    virtual std::vector<AudioInputDevice> inputDevices() = 0;

    // Opens `deviceId` ("" or an id no longer present: the system default) and starts
    // the stream. Completes once capture runs; fails with PlatformError when there is no
    // audio server or no input device, or when one is already running. Chunks arrive on
    // the event loop in order; a chunk's bytes are valid only during the call and hold
    // whole samples.
    virtual Future<void> start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) = 0;

    // Stops the stream: delivers what was captured, then calls the end handler, then
    // completes. Completes at once when nothing runs.
    virtual Future<void> stop() = 0;

    virtual bool isRecording() const = 0;
};

}  // namespace orvane
