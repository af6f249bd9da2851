/*
 * Streams one segment's audio to the speech service as a multipart POST and turns the reply into a
 * SpeechResult. start() waits for a token, opens the request with the configuration part at the
 * head of its body, and returns the upload that carries the exchange on. Audio goes in through
 * add(); finish() then writes the closing boundary and has parseAnswer() read the reply, while
 * abort() drops the request. The upload shares a small state with its response callback, which
 * tells an unexpected breakdown from a failure that finish() or abort() already accounts for.
 */
#include "speech/speech_client.h"

#include <cmath>

#include "core/errors.h"
#include "net/http_client.h"
#include "speech/speech_refusal.h"

namespace orvane {

namespace {

constexpr std::string_view crlf = "\r\n";

// One segment's request: the open HTTP exchange and the boundary of its body.
class HttpLiveUpload final : public LiveUpload {
public:
    HttpLiveUpload(std::shared_ptr<HttpClient> connections, std::shared_ptr<HttpUpload> request)
        : m_connections(std::move(connections)), m_request(std::move(request)), m_state(std::make_shared<State>()) {
        auto response = m_request->response();
        // The response can settle after the upload is gone, so the callback holds the state weakly
        // and does nothing once it has been destroyed.
        std::weak_ptr<State> weak = m_state;
        response.then([response, weak] {
            auto state = weak.lock();
            if (!state || !response.hasError() || state->finishing || state->aborted) return;
            // Recorded even when no handler is set yet: onBroken() then passes the error to a
            // handler that comes late.
            state->broken = true;
            if (auto handler = std::move(state->onBroken)) handler(response.error());
        });
    }

    ~HttpLiveUpload() override {
        // An upload dropped without an end must not leave its request open.
        if (!m_state->finishing && !m_state->aborted) abort();
    }

    void add(std::string_view chunk) override {
        // Once finish() has written the closing boundary, more audio would land behind the end of
        // the body, so late chunks are dropped.
        if (m_state->finishing || m_state->aborted || chunk.empty()) return;
        m_request->write(chunk);
    }

    Future<SpeechResult> finish() override {
        if (m_state->aborted)
            return Future<SpeechResult>::failed(
                std::make_exception_ptr(IoError(IoError::Kind::aborted, "the upload was aborted")));
        // Set before the body is closed: from here on a failure belongs to the returned future and
        // not to the handler, and the destructor no longer aborts the request, so the upload may
        // be released while the answer is awaited.
        m_state->finishing = true;
        m_request->write(SpeechClient::closing());
        m_request->close();
        return answer(m_request->response(), m_connections);
    }

    void abort() override {
        if (m_state->aborted) return;
        // Set before the request is aborted, so that the failure this causes is not reported as a
        // breakdown. Aborting is still possible after finish().
        m_state->aborted = true;
        m_request->abort();
    }

    void onBroken(std::function<void(std::exception_ptr)> handler) override {
        // The exchange has already failed, so the handler runs at once, inside this call, and is
        // not stored.
        if (m_state->broken) {
            auto response = m_request->response();
            if (handler) handler(response.error());
            return;
        }
        m_state->onBroken = std::move(handler);
    }

private:
    struct State {
        bool finishing = false;
        bool aborted = false;
        bool broken = false;
        std::function<void(std::exception_ptr)> onBroken;
    };

    // Holds the connection pool until the answer is read, whoever owns the upload by then.
    static Future<SpeechResult> answer(Future<HttpResponse> response, std::shared_ptr<HttpClient> keep) {
        const HttpResponse r = co_await response;
        (void)keep;
        co_return SpeechClient::parseAnswer(r.status, r.body);
    }

    std::shared_ptr<HttpClient> m_connections;
    std::shared_ptr<HttpUpload> m_request;
    std::shared_ptr<State> m_state;
};

}  // namespace

SpeechClient::SpeechClient(AppConfig config, TokenSource speechToken, std::string base)
    : m_config(std::move(config)),
      m_speechToken(std::move(speechToken)),
      m_base(std::move(base)),
      m_connections(std::make_shared<HttpClient>(HttpClient::defaultConnectTimeout)) {}

SpeechClient::~SpeechClient() = default;

// Optional settings are left out when unset or empty, not sent as null. The engine decides which
// texts go along: the prompt for the others, the rewrite instruction and mode for "dictation".
nlohmann::ordered_json SpeechClient::configuration(const AppConfig& config) {
    const bool dictation = config.engine() == "dictation";
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    c["sample_rate"] = 16000;
    c["channels"] = 1;
    if (!config.languageCodes().empty()) c["language_codes"] = config.languageCodes();
    if (!config.keyterms().empty()) c["keyterms_prompt"] = config.keyterms();
    if (!dictation && config.sttPrompt()) c["prompt"] = *config.sttPrompt();
    if (dictation && config.llmInstruction()) c["llm_instruction"] = *config.llmInstruction();
    if (dictation && config.rewriteMode()) c["rewrite_mode"] = *config.rewriteMode();
    return c;
}

// Ends with the blank line that closes the audio part's headers, so the first chunk given to add()
// directly becomes that part's content.
std::string SpeechClient::opening(const nlohmann::ordered_json& configuration) {
    std::string body;
    body.append("--").append(boundary).append(crlf);
    body.append("Content-Disposition: form-data; name=\"config\"").append(crlf);
    body.append("Content-Type: application/json").append(crlf).append(crlf);
    body.append(configuration.dump());
    body.append(crlf).append("--").append(boundary).append(crlf);
    body.append("Content-Disposition: form-data; name=\"audio\"; filename=\"audio.pcm\"").append(crlf);
    body.append("Content-Type: audio/pcm").append(crlf).append(crlf);
    return body;
}

std::string SpeechClient::closing() {
    std::string body;
    // The leading line break belongs to the delimiter, not to the audio; the two dashes after the
    // boundary mark the end of the whole body.
    body.append(crlf).append("--").append(boundary).append("--").append(crlf);
    return body;
}

SpeechResult SpeechClient::parseAnswer(int status, const std::string& body) {
    if (status != 200) throw SpeechRefusal(status, body);
    // With exceptions turned off, malformed JSON gives a discarded value, which is reported as the
    // same FormatError as JSON that is not an object.
    const auto answer = nlohmann::ordered_json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        throw FormatError("the speech service's answer is not a JSON object");
    const auto text = answer.find("text");
    if (text == answer.end() || !text->is_string()) throw FormatError("the speech service's answer has no text");
    SpeechResult result;
    result.text = text->get<std::string>();
    const auto rewrite = answer.find("llm_response");
    // A null rewrite counts as none; any other value that is not a string is an error.
    if (rewrite != answer.end() && !rewrite->is_null()) {
        if (!rewrite->is_string()) throw FormatError("the speech service's llm_response is not text");
        result.llmResponse = rewrite->get<std::string>();
    }
    const auto duration = answer.find("audio_duration_ms");
    if (duration == answer.end() || !duration->is_number())
        throw FormatError("the speech service's audio_duration_ms is not a number");
    // A duration no dictation can have (negative, or beyond what a time in milliseconds
    // holds) is as malformed as a missing one.
    const double ms = std::trunc(duration->get<double>());
    // Fractions are cut off first, so 1234.9 becomes 1234. The condition is written as a negation
    // so that NaN, which fails both comparisons, is rejected too.
    if (!(ms >= 0 && ms <= 1e12)) throw FormatError("the speech service's audio_duration_ms is out of range");
    // Integers are read as integers, without the detour through double; the range check has
    // already ruled out negative ones, so the unsigned read is sound.
    result.audioDurationMs =
        duration->is_number_float() ? std::int64_t(ms) : std::int64_t(duration->get<std::uint64_t>());
    return result;
}

Future<std::shared_ptr<LiveUpload>> SpeechClient::start() {
    const auto alive = m_lifetime.token();
    const auto configurationPart = opening(configuration(m_config));
    auto tokenRequest = m_speechToken();
    const std::string token = co_await tokenRequest;
    // The client may be destroyed while the token is awaited; its members are used below, so this
    // check has to come before them.
    if (!alive) throw IoError(IoError::Kind::aborted, "the speech client was replaced");

    HttpRequest request;
    request.method = "POST";
    request.url = m_base + std::string(path);
    request.headers.emplace_back("Authorization", token);
    if (!dictationEngine()) request.headers.emplace_back("X-AAI-Model", std::string(model));
    request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + std::string(boundary));
    request.body = configurationPart;
    auto upload = m_connections->open(std::move(request));
    co_return std::make_shared<HttpLiveUpload>(m_connections, std::move(upload));
}

}  // namespace orvane
