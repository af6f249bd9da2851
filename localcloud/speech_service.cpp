// The speech service's live endpoint, POST /v1/transcribe/live: a multipart body of unknown
// length (chunked) with a JSON "config" part and an "audio" part of raw PCM (16-bit, 16 kHz,
// mono), read as it arrives. It answers once the body ends:
//   {"text": ..., "llm_response": ... (when scripted), "audio_duration_ms": PCM bytes / 32}
// The transcript comes from the script (key "speech", one entry per request, in order:
// {text, llm_response?, status?, body?, delayMs?}); without one it describes what it
// received ("Local dictation of 3.2 seconds."), since no recogniser runs here.
// The arrival time of every chunk is in the request record like any other request.

#include <QDateTime>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

std::string boundaryOf(const std::string& contentType) {
    const auto at = contentType.find("boundary=");
    if (at == std::string::npos) return {};
    auto b = contentType.substr(at + 9);
    if (const auto end = b.find(';'); end != std::string::npos) b.resize(end);
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
    return b;
}

std::string describe(long long bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "Local dictation of %.1f seconds.", double(bytes) / 32000.0);
    return text;
}

// Reads one live request as it arrives: the parts before the audio are parsed once their
// headers are complete; audio bytes are only counted (the last bytes are held back until
// they are known not to be the closing delimiter).
class LiveSink final : public BodySink {
public:
    LiveSink(StandIn& standIn, std::shared_ptr<Responder> responder, std::string boundary, bool authorised)
        : m_standIn(standIn),
          m_responder(std::move(responder)),
          m_boundary(std::move(boundary)),
          m_closing("\r\n--" + m_boundary + "--\r\n"),
          m_authorised(authorised) {}

    void chunk(const std::string& bytes) override {
        if (m_failed) return;
        if (!m_inAudio) {
            m_head += bytes;
            parseHead();
            if (!m_inAudio && m_head.size() > 256 * 1024) fail("the parts before the audio are too long");
            return;
        }
        addAudio(bytes);
    }

    void end() override {
        if (m_failed) return answerError(400, m_error);
        if (!m_inAudio) return answerError(400, "the body has no audio part");
        if (m_tail != m_closing) return answerError(400, "the body does not end with the closing boundary");
        if (!m_authorised) return answerError(401, "Invalid or expired token");
        answer();
    }

private:
    void parseHead() {
        const std::string first = "--" + m_boundary + "\r\n";
        if (m_head.size() < first.size()) return;
        if (m_head.compare(0, first.size(), first) != 0) return fail("the body does not start with the boundary");
        const auto configHeadersEnd = m_head.find("\r\n\r\n");
        if (configHeadersEnd == std::string::npos) return;
        const std::string separator = "\r\n--" + m_boundary + "\r\n";
        const auto configEnd = m_head.find(separator, configHeadersEnd + 4);
        if (configEnd == std::string::npos) return;
        const auto audioHeadersEnd = m_head.find("\r\n\r\n", configEnd + separator.size());
        if (audioHeadersEnd == std::string::npos) return;

        const auto configHeaders = m_head.substr(first.size(), configHeadersEnd - first.size());
        if (configHeaders.find("name=\"config\"") == std::string::npos) return fail("the first part is not \"config\"");
        m_config = Json::parse(m_head.substr(configHeadersEnd + 4, configEnd - configHeadersEnd - 4), nullptr, false);
        if (!m_config.is_object()) return fail("the config part is not a JSON object");
        if (m_config.value("sample_rate", Json()) != Json(16000) || m_config.value("channels", Json()) != Json(1))
            return fail("only 16000 Hz mono audio is taken");
        const auto audioHeaders =
            m_head.substr(configEnd + separator.size(), audioHeadersEnd - configEnd - separator.size());
        if (audioHeaders.find("name=\"audio\"") == std::string::npos) return fail("the second part is not \"audio\"");

        m_inAudio = true;
        auto rest = m_head.substr(audioHeadersEnd + 4);
        m_head.clear();
        addAudio(rest);
    }

    void addAudio(const std::string& bytes) {
        m_tail += bytes;
        if (m_tail.size() > m_closing.size()) {
            m_audioBytes += (long long)(m_tail.size() - m_closing.size());
            m_tail.erase(0, m_tail.size() - m_closing.size());
        }
    }

    void fail(std::string message) {
        m_failed = true;
        m_error = std::move(message);
    }

    void answerError(int status, const std::string& message) {
        m_responder->send(HttpServerResponse::json(status, Json{{"error", message}}));
    }

    void answer() {
        auto scripted = m_standIn.control.take("speech").value_or(Json::object());
        if (!scripted.is_object()) scripted = Json::object();
        HttpServerResponse response;
        if (scripted.value("status", 200) != 200) {
            const auto body = scripted.value("body", Json(""));
            response = HttpServerResponse::text(scripted.value("status", 500),
                                                body.is_string() ? body.get<std::string>() : body.dump(),
                                                "application/json; charset=utf-8");
        } else {
            Json out{{"text", scripted.contains("text") ? scripted["text"] : Json(describe(m_audioBytes))}};
            if (scripted.contains("llm_response")) out["llm_response"] = scripted["llm_response"];
            out["audio_duration_ms"] = m_audioBytes / 32;
            response = HttpServerResponse::json(200, out);
        }
        const int delayMs = scripted.value("delayMs", 0);
        auto responder = m_responder;
        if (delayMs > 0)
            QTimer::singleShot(delayMs, [responder, response] { responder->send(response); });
        else
            responder->send(std::move(response));
    }

    StandIn& m_standIn;
    std::shared_ptr<Responder> m_responder;
    std::string m_boundary;
    std::string m_closing;
    bool m_authorised;
    std::string m_head;
    Json m_config;
    bool m_inAudio = false;
    std::string m_tail;
    long long m_audioBytes = 0;
    bool m_failed = false;
    std::string m_error;
};

}  // namespace

void installSpeechService(StandIn& s) {
    s.router.addStreaming("POST", "/v1/transcribe/live", [&s](HttpServerRequest& head, std::shared_ptr<Responder> r) {
        const auto boundary = boundaryOf(head.header("Content-Type"));
        if (boundary.empty()) {
            r->send(HttpServerResponse::json(400, Json{{"error", "multipart/form-data with a boundary expected"}}));
            return std::shared_ptr<BodySink>();
        }
        // The token is the whole Authorization value, with no scheme word.
        const bool authorised = s.state.speechTokenValid(head.header("Authorization"));
        return std::shared_ptr<BodySink>(std::make_shared<LiveSink>(s, std::move(r), boundary, authorised));
    });

    // The record's clock next to the machine's monotonic clock (std::chrono::steady_clock),
    // so that a client on this machine can place its own time stamps on the record's.
    s.router.add("GET", "/__control/speech/clock", [&s](HttpServerRequest&, std::shared_ptr<Responder> r) {
        const auto monotonic = std::chrono::steady_clock::now().time_since_epoch();
        r->send(HttpServerResponse::json(
            200, Json{{"recordMs", s.control.now()},
                      {"monotonicMs", std::chrono::duration<double, std::milli>(monotonic).count()}}));
    });

    s.router.add("POST", "/__control/speech/token", [&s](HttpServerRequest& q, std::shared_ptr<Responder> r) {
        auto body = Json::parse(q.body, nullptr, false);
        const int seconds = body.is_object() ? body.value("seconds", 3600) : 3600;
        r->send(HttpServerResponse::json(
            200, Json{{"speechToken", s.state.issueSpeechToken(seconds)}, {"speechTokenExpiresInSeconds", seconds}}));
    });
}

}  // namespace orvane::localcloud
