#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/account.h"
#include "cloud/backend_exception.h"
#include "cloud/recording.h"
#include "core/future.h"
#include "net/http_client.h"

namespace orvane {

// Plain values: maps, lists, integers, floating-point numbers, booleans, strings, null.
using PlainValue = nlohmann::ordered_json;

// What `save` records of a finished dictation; the optional members are left out of the
// request when absent.
struct DictationRecord {
    std::string rawTranscription;
    std::string text;
    std::int64_t audioMs = 0;
    std::optional<std::string> language;
    std::optional<std::int64_t> micStartMs;
    std::optional<std::string> micName;
    std::optional<bool> micKeptAwake;
    // Chosen by the client before the first attempt and sent with every attempt, so that
    // the backend answers a repeated save with the recording it already made.
    std::optional<std::string> dictationId;
};

// The answer to `save`: the new recording and where its audio goes.
struct SavedDictation {
    std::string recordingId;
    std::string uploadUrl;
};

// The client of our cloud backend for one Account: the user document in Firestore, the
// backend's Cloud Functions, and the recordings with their audio in Storage.
//
// The Account must outlive the Backend. Calls may overlap; destroying the Backend abandons
// the calls in flight.
class Backend {
public:
    using Clock = std::chrono::steady_clock;

    explicit Backend(Account& account);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Account& account() const { return m_account; }

    // --- The user document -------------------------------------------------------------

    // The `preferences` map (empty when absent).
    Future<PlainValue> preferences();
    // Writes one member of `preferences` (a string or a map of strings); the user document
    // must exist.
    Future<void> setPreference(std::string key, PlainValue value);
    // Language code -> lexicon text.
    Future<std::map<std::string, std::string>> lexicons();
    // The terms of a lexicon text: split at commas and line feeds, trimmed, non-empty.
    static std::vector<std::string> lexiconTerms(const std::string& text);
    // Adds `word` to the lexicon of `language` unless it is already there (same case).
    Future<void> addToLexicon(std::string language, std::string word);

    // --- Cloud functions ---------------------------------------------------------------

    // The speech service's token (cached; renewed within 150 seconds of its expiry;
    // concurrent callers share one request).
    Future<std::string> speechToken();
    // Starts the token requests of a new dictation.
    void startDictation(bool resuming = false);
    // Wakes the formatting function. Never fails.
    Future<void> warm();
    // The formatted text of one segment.
    Future<std::string> format(std::string transcript, std::int64_t audioMs,
                               std::optional<std::string> previous = std::nullopt, bool continues = false);
    // Records a finished dictation; a save repeated with the same `dictationId` yields the
    // recording of the first one.
    Future<SavedDictation> save(DictationRecord record);
    // Puts bytes at a signed upload address (no authorisation header).
    Future<void> uploadAudio(std::string address, std::string bytes, std::string contentType = "audio/wav");
    // Uploads a whole recording and asks the backend to transcribe it for the user's
    // e-mail addresses.
    Future<void> sendRecording(std::string wavBytes, std::int64_t durationMs);
    Future<void> improveLexicon(std::string language);
    Future<PlainValue> kleosSettings();
    Future<PlainValue> saveKleosSettings(PlainValue settings);
    Future<bool> kleosEnabled();
    // True once the backend has set a freshly created account up (up to 15 attempts,
    // 2 seconds apart). Never fails.
    Future<bool> newAccountReady(int attempts = 15, std::chrono::milliseconds interval = std::chrono::seconds(2));

    // --- Recordings --------------------------------------------------------------------

    // The 30 newest recordings, newest first.
    Future<std::vector<Recording>> recentRecordings();
    Future<void> renameRecording(std::string identifier, std::string name);
    // Deletes a recording with its texts and audio.
    Future<void> deleteRecording(Recording recording);
    // The best text of a recording, or the empty text.
    Future<std::string> recordingText(std::string identifier);
    // Streams the recording's audio into `file` (its folder is created).
    Future<void> downloadAudio(Recording recording, std::filesystem::path file);

    // Abandons every request in flight and starts a fresh connection pool.
    void resetConnections();

    // --- Building blocks of the cloud client (the value encoding is tested alone) ---------

    static PlainValue fromFirestore(const nlohmann::ordered_json& value);
    // The documents of a `:runQuery` answer, by resource name, as plain values; FormatError
    // for an answer that is not a list or a document without a name.
    static std::vector<std::pair<std::string, PlainValue>> queryDocuments(const nlohmann::ordered_json& answer);
    static nlohmann::ordered_json toFirestore(const PlainValue& value);

    // Percent-encodes one path segment (every byte but unreserved characters), so that an
    // identifier can never add a segment, a query or a fragment.
    static std::string encodeSegment(const std::string& text);
    // Encodes a Firestore field path made of `names` for a query string: each name that is
    // not a simple identifier is quoted in backticks, then the whole is percent-encoded.
    static std::string encodeFieldPath(const std::vector<std::string>& names);

    // How long a formatting request may refer back.
    static constexpr int previousLimit = 400;
    static constexpr std::chrono::seconds speechTokenMargin{150};

private:
    // The Storage address of the recording's audio object.
    std::string _audio(const Recording& recording) const;
    // One request below the user document; `path` starts with "?", "/" or ":runQuery" and
    // must already be encoded (see encodeSegment, encodeQueryValue).
    Future<nlohmann::ordered_json> _firestore(std::string method, std::string path,
                                              std::optional<nlohmann::ordered_json> body = std::nullopt);
    // A request on the user document itself; its fields as a plain map.
    Future<PlainValue> _userDocument(std::string method, std::string query,
                                     std::optional<PlainValue> data = std::nullopt);
    // The newest documents of a collection below the user document (or below
    // `parentPath`), those with a `created_at`; without `newestFirst`, every document in the
    // order of their names. Pairs of resource name and fields as a plain map.
    Future<std::vector<std::pair<std::string, PlainValue>>> _query(std::string parentPath, std::string collectionId,
                                                                   int limit, bool newestFirst = true);
    // Calls a Cloud Function; the answer object.
    Future<nlohmann::ordered_json> _post(std::string name, nlohmann::ordered_json body);

    Future<std::string> _openSession();

    Account& m_account;
    std::unique_ptr<HttpClient> m_http;
    std::optional<std::string> m_speechToken;
    Clock::time_point m_speechTokenExpiry;
    std::optional<Future<std::string>> m_sessionInFlight;
    bool m_resuming = false;
    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
