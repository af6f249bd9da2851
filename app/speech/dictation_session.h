#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/future.h"
#include "speech/dictation_result.h"
#include "speech/level_tracker.h"
#include "speech/speech_client.h"

namespace orvane {

// One dictation on its way from the microphone to text. The audio is cut into segments at
// pauses (after 15 s of segment audio that contained speech) and at 100 s; each segment is
// streamed through its own live upload while it is recorded, its transcript formatted with
// the previous segment's text, and the results are gathered strictly in audio order.
//
// The session never holds the whole audio: chunks go straight into the open upload, and
// only the chunks that arrive before that upload is open wait in memory.
//
// The pill binds the parameters to the speech client and the backend:
//   DictationSession([client] { return client->start(); },
//                    [&backend](auto t, auto ms, auto prev, bool more) {
//                        return backend.format(t, ms, prev, more); },
//                    kleosEnabled ? CommandTest(startsWithKleos) : CommandTest(), ...)
class DictationSession {
public:
    using Uploads = std::function<Future<std::shared_ptr<LiveUpload>>()>;
    using Formatter = std::function<Future<std::string>(std::string transcript, std::int64_t audioMs,
                                                        std::optional<std::string> previous, bool continues)>;
    using CommandTest = std::function<bool(std::string_view transcript)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    static constexpr std::int64_t shortestTailMs = 2'000;
    static constexpr std::int64_t shortestSpokenTailMs = 300;

    // Opens the first segment's upload at once. `isCommand` may be empty (voice commands
    // off); `onError` hears of the first failure only; `after` resumes a failed dictation,
    // whose audio is then fed from `after.bytes` on.
    DictationSession(Uploads client, Formatter format, CommandTest isCommand, ErrorHandler onError = {},
                     DictationProgress after = {});
    ~DictationSession();
    DictationSession(const DictationSession&) = delete;
    DictationSession& operator=(const DictationSession&) = delete;

    // Feeds one chunk of PCM; may close the open segment and open the next.
    void addAudio(std::string_view chunk);
    // Level in dB full scale of the last chunk, -90 before any.
    double level() const { return m_levels.lastLevel(); }
    // The segments completed so far, in order, and the audio bytes they cover.
    DictationProgress progress() const;
    // Called each time `progress` grows by a completed segment (also after `abort`, for
    // segments that were already closed).
    void onProgress(std::function<void()> handler);
    // Closes or drops the last segment and waits for every result. Fails with the first
    // error that occurred in any segment.
    Future<DictationResult> finish();
    // Stops reporting, drops the open segment. Closed segments are left to end on their own.
    void abort();

    static double chunkLevel(std::string_view chunk) { return LevelTracker::level(chunk); }

    struct Shared;
    struct OpenSegment;

private:
    void _newSegment();
    void _close(bool continues);
    void _drop(std::shared_ptr<OpenSegment> segment);

    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<OpenSegment> m_segment;
    LevelTracker m_levels;
    bool m_finishing = false;
    bool m_aborted = false;
};

}  // namespace orvane
