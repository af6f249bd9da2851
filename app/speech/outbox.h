#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/backend.h"
#include "core/future.h"

namespace orvane {

// The folder of finished dictations waiting to be saved to the account: one WAV file and
// one JSON sidecar per dictation, named by the time they were filed (microseconds since
// 1970), delivered oldest first, one at a time, and deleted once delivered.
//
// Filing writes the sidecar first, whole, as "<name>.pending", then the audio as
// "<name>.wav" (each under a temporary name renamed into place), and last renames the
// sidecar to "<name>.json": a pair is listed only once both files are there. A crash while
// filing leaves nothing or a pending sidecar, with or without its audio; the next flush
// completes it and delivers it (the text without audio when the audio never landed), so
// the dictation's text is never lost. Audio without any sidecar (left by older versions) is
// kept for 7 days, like a pair, then removed. A sidecar that cannot be read (or lacks a
// field) is left where it is until it expires and the pairs after it are delivered all the
// same; the flush then fails with the first such error once it has done the rest.
//
// Each sidecar carries a `dictationId` chosen before its first save and sent with every
// save of it, so that a save repeated after a crash (the answer arrived but was never
// recorded) is recognised by the backend and yields the same recording.
class Outbox {
public:
    // The two backend calls the outbox makes.
    struct Calls {
        std::function<Future<SavedDictation>(DictationRecord)> save;
        std::function<Future<void>(std::string address, std::string bytes)> uploadAudio;
    };

    static constexpr auto maximumAge = std::chrono::hours(24 * 7);

    Outbox(Calls calls, std::filesystem::path folder);
    Outbox(Backend& backend, std::filesystem::path folder)
        : Outbox(Calls{[&backend](DictationRecord r) { return backend.save(std::move(r)); },
                       [&backend](std::string address, std::string bytes) {
                           return backend.uploadAudio(std::move(address), std::move(bytes));
                       }},
                 std::move(folder)) {}

    // The 44-byte WAV header of 16-bit mono PCM at 16 kHz, followed by the PCM.
    static std::string wav(std::string_view pcm);

    // Files a dictation, then flushes. Without `dictationId` a new one is chosen. When the
    // files cannot be written (a full disk) the dictation is held in memory instead: each
    // flush tries to file it again, and delivers it from memory meanwhile.
    Future<void> add(std::string_view audio, std::string raw, std::string text, std::int64_t audioMs,
                     std::optional<std::string> language, std::optional<bool> micKeptAwake,
                     std::optional<std::string> micName, std::optional<std::int64_t> micStartMs,
                     std::optional<std::string> dictationId = std::nullopt);
    // A new identifier for a dictation's save.
    static std::string newDictationId();
    // Delivers the pending pairs, oldest first. Asked for while a flush runs, it returns at
    // once and that flush goes through the folder again when it is done, so a pair filed
    // meanwhile goes out with it. A sidecar without audio whose dictation is also filed with
    // its audio (filed again after a crash cut the first filing short) is dropped unsaved.
    Future<void> flush();

    const std::filesystem::path& folder() const { return m_folder; }
    bool flushing() const { return m_flushing; }
    // Dictations held in memory because they could not be filed.
    std::size_t held() const { return m_held.size(); }

private:
    struct Held {
        nlohmann::ordered_json sidecar;
        std::string audio;
    };
    // Writes the pair under a new name; a file-system error leaves nothing of it.
    void _file(const nlohmann::ordered_json& sidecar, std::string_view audio);
    Future<void> _deliverHeld();
    Future<void> _flushOnce();

    std::vector<Held> m_held;
    Calls m_calls;
    std::filesystem::path m_folder;
    bool m_flushing = false;
    bool m_flushAgain = false;  // asked for while the running flush had listed the folder
    Lifetime m_lifetime;
};

}  // namespace orvane
