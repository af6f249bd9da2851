// Backend: the calls of the backend's Cloud Functions and the upload to signed addresses.

#include <QString>
#include <QUrl>

#include "cloud/backend.h"
#include "cloud/json_fields.h"
#include "core/async.h"
#include "core/errors.h"

namespace orvane {

using Json = nlohmann::ordered_json;

namespace {

// Raised by the coroutines below when their lifetime token turns false after a suspension; past
// that point no member of Backend may be touched.
IoError abandoned() { return IoError(IoError::Kind::aborted, "the backend was closed"); }

// The replace handler turns bytes that are not valid UTF-8 into U+FFFD; the default handler would
// throw in the middle of building a request.
std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The last `limit` UTF-16 code units of `text`, never starting inside a character.
std::string tail(const std::string& text, int limit) {
    auto s = QString::fromStdString(text);
    // Sizes count UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two.
    if (s.size() <= limit) return text;
    auto t = s.right(limit);
    // With a limit of 3 and a text of "a", an emoji, "b", "c" (5 units), the cut keeps the emoji's
    // second half, "b" and "c"; dropping the lone half leaves "bc".
    if (!t.isEmpty() && t.front().isLowSurrogate()) t.remove(0, 1);
    return t.toStdString();
}

}  // namespace

// Sends `body` to a function as the signed-in user and hands back its JSON object. The parameters
// are taken by value because the coroutine still needs them after it has been suspended.
Future<Json> Backend::_post(std::string name, Json body) {
    auto alive = m_lifetime.token();
    auto idToken = co_await m_account.idToken();
    // The Backend may be destroyed while the coroutine waits, so the token is tested before
    // m_account and m_http are used again.
    if (!alive) throw abandoned();
    HttpRequest request;
    request.method = "POST";
    request.url = m_account.environment().function(name);
    request.headers.emplace_back("Authorization", "Bearer " + idToken);
    request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    request.body = dumpJson(body);
    auto response = co_await m_http->send(std::move(request));
    if (!alive) throw abandoned();
    // Parsing without exceptions lets a body that is not JSON, such as an HTML error page, reach
    // the BackendException below with its status.
    auto answer = Json::parse(response.body, nullptr, false);
    const bool isObject = !answer.is_discarded() && answer.is_object();
    // A 200 or 202 whose body is not an object is treated as a refusal too, and is thrown with
    // that status as its code.
    if ((response.status == 200 || response.status == 202) && isObject) co_return answer;
    // The message is looked for in three places: "message", then "message" inside "error", then
    // the raw body. So {"error":{"message":"Denied"}} gives "Denied", while {"error":"Denied"}
    // gives the whole body text.
    std::string message = response.body;
    if (isObject) {
        auto m = answer.find("message");
        auto e = answer.find("error");
        if (m != answer.end() && m->is_string()) {
            message = m->get<std::string>();
        } else if (e != answer.end() && e->is_object()) {
            auto inner = e->find("message");
            if (inner != e->end() && inner->is_string()) message = inner->get<std::string>();
        }
    }
    throw BackendException(response.status, message);
}

// The flag is read when the next session is opened. speechToken sets it to true once it has a
// token to return, so a new dictation has to pass false here to be announced as new.
void Backend::startDictation(bool resuming) { m_resuming = resuming; }

// Answers from the stored token, from a session request already under way, or from a new one, in
// that order.
Future<std::string> Backend::speechToken() {
    auto alive = m_lifetime.token();
    // A token with no more than speechTokenMargin left to live is not reused, so the caller does
    // not start with one about to expire.
    if (m_speechToken && Clock::now() < m_speechTokenExpiry - speechTokenMargin) {
        m_resuming = true;
        co_return *m_speechToken;
    }
    Future<std::string> session;
    // Callers that arrive while a session is being opened wait for the same one, so they cause a
    // single desktopSession request.
    if (m_sessionInFlight) {
        session = *m_sessionInFlight;
    } else {
        session = _openSession();
        // Stored before the callback is attached: if the callback ran at once, storing afterwards
        // would leave a finished session in the slot.
        m_sessionInFlight = session;
        session.then([this, alive] {
            if (alive) m_sessionInFlight.reset();
        });
    }
    auto token = co_await session;
    // Only the member write depends on the Backend being alive; the token is a local and is
    // returned either way. A failed session throws above and leaves the flag as it was.
    if (alive) m_resuming = true;
    co_return token;
}

// Asks desktopSession for a token and stores it with its expiry for later calls of speechToken.
Future<std::string> Backend::_openSession() {
    auto alive = m_lifetime.token();
    Json body = Json::object();
    // Read before the request is sent, so a startDictation call made during the wait does not
    // change this session.
    if (m_resuming) body["resuming"] = true;
    auto answer = co_await _post("desktopSession", std::move(body));
    if (!alive) throw abandoned();
    const auto& expires = requireMember(answer, "speechTokenExpiresInSeconds");
    // requireSeconds also takes a decimal string; this test narrows it to JSON numbers, so "600"
    // in quotes is refused.
    if (!expires.is_number()) throw FormatError("\"speechTokenExpiresInSeconds\" is not a number");
    auto token = requireString(answer, "speechToken");
    // The expiry is counted from the arrival of the answer. Every check on the answer comes before
    // the first member write, so a malformed answer leaves the previous token and expiry in place.
    m_speechTokenExpiry = Clock::now() + std::chrono::seconds(requireSeconds(answer, "speechTokenExpiresInSeconds"));
    m_speechToken = token;
    co_return token;
}

Future<void> Backend::warm() {
    try {
        // The status of the answer is not looked at, and the catch below keeps a failure from
        // reaching the caller.
        co_await m_http->get(m_account.environment().function("desktopFormat"));
    } catch (...) {
        // Waking the function is a courtesy; nothing depends on it.
    }
}

Future<std::string> Backend::format(std::string transcript, std::int64_t audioMs, std::optional<std::string> previous,
                                    bool continues) {
    Json body = Json::object();
    body["transcript"] = std::move(transcript);
    body["audioMs"] = audioMs;
    // Only the end of the previous text is sent, at most previousLimit UTF-16 units; an empty text
    // is left out like an absent one.
    if (previous && !previous->empty()) body["previous"] = tail(*previous, previousLimit);
    if (continues) body["continues"] = true;
    auto answer = co_await _post("desktopFormat", std::move(body));
    co_return requireString(answer, "text");
}

// Stores the texts and details of a dictation and returns where its audio goes. The audio itself
// is not sent here; the caller passes uploadUrl on to uploadAudio.
Future<SavedDictation> Backend::save(DictationRecord record) {
    Json body = Json::object();
    body["rawTranscription"] = record.rawTranscription;
    body["text"] = record.text;
    body["audioMs"] = record.audioMs;
    // An unset optional leaves its member out of the body; null is not sent in its place.
    if (record.language) body["language"] = *record.language;
    body["clientVersion"] = ORVANE_VERSION;
    if (record.micStartMs) body["micStartMs"] = *record.micStartMs;
    if (record.micName) body["micName"] = *record.micName;
    if (record.micKeptAwake) body["micKeptAwake"] = *record.micKeptAwake;
    if (record.dictationId) body["dictationId"] = *record.dictationId;
    auto answer = co_await _post("desktopSave", std::move(body));
    SavedDictation saved;
    saved.recordingId = requireString(answer, "recordingId");
    saved.uploadUrl = requireString(answer, "uploadUrl");
    // QUrl accepts a relative reference such as "upload/x" as valid, hence the separate tests for
    // a scheme and a host.
    QUrl url(QString::fromStdString(saved.uploadUrl), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw FormatError("\"uploadUrl\" is not an address");
    co_return saved;
}

// Puts the bytes at a signed address. The signature in the address carries the permission, so no
// Authorization header is added, and any status but 200 is a refusal.
Future<void> Backend::uploadAudio(std::string address, std::string bytes, std::string contentType) {
    auto alive = m_lifetime.token();
    HttpRequest request;
    request.method = "PUT";
    request.url = std::move(address);
    request.headers.emplace_back("Content-Type", std::move(contentType));
    request.body = std::move(bytes);
    auto response = co_await m_http->send(std::move(request));
    if (!alive) throw abandoned();
    if (response.status != 200) throw BackendException(response.status, response.body);
}

// Runs four steps in order: get an upload address, upload the audio, read the preferences for the
// recipients, then request the transcription. A failure in one step stops those after it, so
// transcribeFile is only asked about audio that has been uploaded.
Future<void> Backend::sendRecording(std::string wavBytes, std::int64_t durationMs) {
    auto alive = m_lifetime.token();
    auto idToken = co_await m_account.idToken();
    if (!alive) throw abandoned();
    HttpRequest request;
    request.url = m_account.environment().function("getUploadUrl") + "?filename=dictee-ordinateur.wav";
    request.headers.emplace_back("Authorization", "Bearer " + idToken);
    auto response = co_await m_http->send(std::move(request));
    if (!alive) throw abandoned();
    if (response.status != 200) throw BackendException(response.status, response.body);
    auto answer = parseObject(response.body, "the upload address answer");
    auto uploadUrl = requireString(answer, "uploadUrl");
    // Kept as the JSON value received and returned unchanged to transcribeFile, whatever its type.
    auto recordingId = requireMember(answer, "recordingId");

    co_await uploadAudio(uploadUrl, std::move(wavBytes), "application/octet-stream");
    if (!alive) throw abandoned();

    auto prefs = co_await preferences();
    if (!alive) throw abandoned();
    Json addresses = Json::array();
    // An absent or null list counts as empty and leads to the account's own address below; a list
    // of the wrong type or with a non-string entry stops the sending with a FormatError.
    if (auto list = prefs.find("mail_list"); list != prefs.end() && !list->is_null()) {
        if (!list->is_array()) throw FormatError("\"mail_list\" is not a list");
        for (const auto& a : *list) {
            if (!a.is_string()) throw FormatError("\"mail_list\" holds a value that is not a string");
            addresses.push_back(a);
        }
    }
    // The account's address is a fallback, not an addition. If there is none either, an empty
    // array is sent.
    if (addresses.empty() && m_account.email()) addresses.push_back(*m_account.email());

    Json body = Json::object();
    body["recordingId"] = recordingId;
    body["durationMs"] = durationMs;
    body["emailAddresses"] = addresses;
    body["summary"] = 60;
    co_await _post("transcribeFile", std::move(body));
}

Future<void> Backend::improveLexicon(std::string language) {
    auto alive = m_lifetime.token();
    auto all = co_await lexicons();
    if (!alive) throw abandoned();
    // A language without a lexicon is treated as empty text, and when no terms result, the
    // function is not called at all.
    auto terms = lexiconTerms(all.count(language) ? all[language] : std::string());
    if (terms.empty()) co_return;
    Json data = Json::object();
    data["rawDictionary"] = terms;
    data["language"] = language;
    data["userId"] = m_account.uid().value_or("");
    // Firebase callable functions take their arguments under "data" and answer under "result".
    Json body = Json::object();
    body["data"] = std::move(data);
    co_await _post("improveDictionaryWithGPT", std::move(body));
}

// A missing or mistyped "result" becomes an empty object, which kleosEnabled reads as not enabled.
// A refused request still throws.
Future<PlainValue> Backend::kleosSettings() {
    Json body = Json::object();
    body["data"] = Json::object();
    auto answer = co_await _post("getKleosCredentials", std::move(body));
    auto result = answer.find("result");
    if (result == answer.end() || !result->is_object()) co_return PlainValue::object();
    co_return *result;
}

Future<bool> Backend::kleosEnabled() {
    auto settings = co_await kleosSettings();
    auto enabled = settings.find("enabled");
    // Only a JSON true counts; 1 or "true" gives false.
    co_return enabled != settings.end() && enabled->is_boolean() && enabled->get<bool>();
}

Future<PlainValue> Backend::saveKleosSettings(PlainValue settings) {
    Json body = Json::object();
    body["data"] = std::move(settings);
    // Returns the whole answer, with any "result" wrapper still around it, unlike kleosSettings,
    // which unwraps it.
    co_return co_await _post("saveKleosCredentials", std::move(body));
}

// Polls the user document until it is ready or the attempts run out. With 3 attempts and an
// interval of 500 ms there are up to 3 reads and 2 waits; with 0 attempts the answer is false at
// once.
Future<bool> Backend::newAccountReady(int attempts, std::chrono::milliseconds interval) {
    auto alive = m_lifetime.token();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        bool ready = false;
        try {
            // The backend has set a new account up once the user document carries its
            // preferences map.
            auto document = co_await _userDocument("GET", "mask.fieldPaths=preferences");
            auto prefs = document.find("preferences");
            ready = prefs != document.end() && prefs->is_object();
        } catch (...) {
            // A failed read counts as "not yet", so an error in one attempt does not end the
            // polling.
            ready = false;
        }
        // Both suspensions, the read and the delay, are followed by this test, since the next
        // round uses the Backend again. Here a closed Backend gives false, not an exception.
        if (!alive) co_return false;
        if (ready) co_return true;
        if (attempt < attempts) co_await delay(interval);
        if (!alive) co_return false;
    }
    co_return false;
}

}  // namespace orvane
