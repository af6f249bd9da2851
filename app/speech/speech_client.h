#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "core/future.h"

namespace orvane {

class HttpClient;

// The speech service's answer for one segment.
struct SpeechResult {
    std::string text;                        // the transcript
    std::optional<std::string> llmResponse;  // the service's own rewrite, when it made one
    std::int64_t audioDurationMs = 0;        // duration of the audio it received

    bool operator==(const SpeechResult&) const = default;
};

// One segment's request while its audio is being written.
class LiveUpload {
public:
    virtual ~LiveUpload() = default;
    // Writes the chunk into the request body at once.
    virtual void add(std::string_view chunk) = 0;
    // Ends the body and reads the answer. A non-200 answer fails with SpeechRefusal
    // "AssemblyAI <status>: <body>"; an answer that is not the expected JSON object fails
    // with FormatError.
    virtual Future<SpeechResult> finish() = 0;
    // Drops the request; nothing is read. Never fails.
    virtual void abort() = 0;
    // Called at most once, when the exchange breaks down (refused, time-out, dropped)
    // before `finish` was asked for, so that a dead upload is noticed while audio still
    // flows into it. `finish` then fails with the same error.
    virtual void onBroken(std::function<void(std::exception_ptr)> handler) = 0;
};

// Opens one live transcription request per segment. Holds a copy of the configuration,
// the speech-token source and its own connection pool (8 s to connect). Uploads keep the
// pool alive, so they run on after the client that opened them is replaced.
class SpeechClient {
public:
    using TokenSource = std::function<Future<std::string>()>;

    static constexpr std::string_view boundary = "orvane7MA4YWxkTrZu0gW";
    static constexpr std::string_view path = "/v1/transcribe/live";
    static constexpr std::string_view model = "universal-3-6-pro";

    // The host follows the configured engine: the dictation host for "dictation", the
    // synchronous-transcription host otherwise (both taken from the configured
    // environment, so ORVANE_SPEECH_HOST moves them).
    SpeechClient(AppConfig config, TokenSource speechToken);
    // The same with the service's base address given ("http://127.0.0.1:8765").
    SpeechClient(AppConfig config, TokenSource speechToken, std::string base);
    ~SpeechClient();
    SpeechClient(const SpeechClient&) = delete;
    SpeechClient& operator=(const SpeechClient&) = delete;

    // Obtains the token, opens the request and writes everything that precedes the audio.
    Future<std::shared_ptr<LiveUpload>> start();

    const std::string& base() const { return m_base; }
    bool dictationEngine() const { return m_config.engine() == "dictation"; }

    // The configuration part of the request for `config`.
    static nlohmann::ordered_json configuration(const AppConfig& config);
    // The body text that precedes the audio, and the one that closes it.
    static std::string opening(const nlohmann::ordered_json& configuration);
    static std::string closing();
    // Reads the service's answer.
    static SpeechResult parseAnswer(int status, const std::string& body);

private:
    AppConfig m_config;
    TokenSource m_speechToken;
    std::string m_base;
    std::shared_ptr<HttpClient> m_connections;
    Lifetime m_lifetime;
};

}  // namespace orvane
