// Backend: the recordings of the account, their texts and their audio.

#include <QString>
#include <system_error>

#include "cloud/backend.h"
#include "cloud/json_fields.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {
IoError abandoned() { return IoError(IoError::Kind::aborted, "the backend was closed"); }
}  // namespace

Future<std::vector<Recording>> Backend::recentRecordings() {
    // The empty parent path means the user document's own collection. The default ordering leaves
    // out recordings without `created_at`.
    auto documents = co_await _query("", "Recording", 30);
    std::vector<Recording> out;
    out.reserve(documents.size());
    for (const auto& [name, fields] : documents) out.push_back(Recording::fromDocument(name, fields));
    co_return out;
}

// Only `recordingName` is in the mask, so the other fields keep their values. The precondition
// stops a late rename from bringing a deleted recording back as a document with nothing but a
// name.
Future<void> Backend::renameRecording(std::string identifier, std::string name) {
    Json fields = Json::object();
    fields["recordingName"] = toFirestore(Json(name));
    Json body = Json::object();
    body["fields"] = fields;
    co_await _firestore(
        "PATCH",
        "/Recording/" + encodeSegment(identifier) + "?updateMask.fieldPaths=recordingName&currentDocument.exists=true",
        std::move(body));
}

// Asks the cloud function first and returns if it succeeds. Only when the function itself is not
// there does the client delete the audio, then the texts, then the document.
Future<void> Backend::deleteRecording(Recording recording) {
    auto alive = m_lifetime.token();
    try {
        Json body = Json::object();
        body["recordingId"] = recording.identifier;
        co_await _post("desktopDelete", std::move(body));
        co_return;
    } catch (const BackendException& e) {
        if (e.code() != 404) throw;
        // The function ran and found no such recording: the goal is already reached, so a repeated
        // delete succeeds.
        if (e.message() == "Recording not found.") co_return;
        // Any other 404: the function itself is missing; delete from here.
    }
    // The fallback stands after the handler because co_await is not allowed inside a catch block.
    if (!alive) throw abandoned();
    if (!recording.fileName.empty()) {
        auto idToken = co_await m_account.idToken();
        if (!alive) throw abandoned();
        HttpRequest request;
        request.method = "DELETE";
        request.url = _audio(recording);
        request.headers.emplace_back("Authorization", "Firebase " + idToken);
        auto response = co_await m_http->send(std::move(request));
        if (!alive) throw abandoned();
        // 404 counts as done: the audio may already be gone after an earlier attempt that stopped
        // half-way, and the texts must still be removed.
        if (response.status != 200 && response.status != 204 && response.status != 404)
            throw BackendException(response.status, response.body);
    }
    // Deleting a document leaves its collections behind: the texts go first, a page at a
    // time (a bounded number of pages, in case a text refuses to go).
    const std::string path = "/Recording/" + encodeSegment(recording.identifier);
    // Each round asks the same query again, since deleted texts no longer appear in it. With 120
    // texts the rounds bring 50, 50 and 20, and the fourth is empty and ends the loop. The bound
    // is 20 rounds of 50, so 1000 texts.
    for (int page = 0; page < 20; ++page) {
        // All of them, those without a creation time too.
        const auto texts = co_await _query(path, "transcription", 50, false);
        if (!alive) throw abandoned();
        if (texts.empty()) break;
        for (const auto& [name, fields] : texts) {
            // `name` is the full resource name, "projects/.../transcription/ID"; only the part
            // after the last slash is the identifier.
            co_await _firestore("DELETE", path + "/transcription/" + encodeSegment(name.substr(name.rfind('/') + 1)));
            if (!alive) throw abandoned();
        }
    }
    // The document goes last: if a step above throws, the recording is still listed and can be
    // deleted again.
    co_await _firestore("DELETE", path);
}

Future<std::string> Backend::recordingText(std::string identifier) {
    auto documents = co_await _query("/Recording/" + encodeSegment(identifier), "transcription", 1);
    if (documents.empty()) co_return std::string();
    const auto& fields = documents.front().second;
    // A missing field and one that is not a string both read as the empty text.
    auto text = [&fields](const char* key) {
        auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto improved = text("improved_transcription");
    // Trimming serves only the test. An improved text of nothing but white space gives way to the
    // raw one; otherwise it is returned untrimmed.
    if (!QString::fromStdString(improved).trimmed().isEmpty()) co_return improved;
    co_return text("raw_transcription");
}

std::string Backend::_audio(const Recording& recording) const {
    const auto& env = m_account.environment();
    // Storage expects the object's whole name as one path segment, so its slashes are encoded too:
    // recordings/u1/a.wav becomes recordings%2Fu1%2Fa.wav.
    return env.storageEndpoint() + "/v0/b/" + encodeSegment(env.storageBucket()) + "/o/" +
           encodeSegment("recordings/" + m_account.uid().value_or("") + "/" + recording.fileName);
}

Future<void> Backend::downloadAudio(Recording recording, fs::path file) {
    if (recording.fileName.empty()) throw BackendException(404, "no audio");
    auto alive = m_lifetime.token();
    auto idToken = co_await m_account.idToken();
    if (!alive) throw abandoned();
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    // The answer goes to a file beside the target first: an error page or a broken
    // exchange never replaces what the target held.
    auto partial = file;
    // "take.wav" is received as "take.wav.download". Being in the same folder, it can take the
    // target's place by a plain rename.
    partial += ".download";
    HttpRequest request;
    // Without alt=media Storage answers with the object's metadata instead of its bytes.
    request.url = _audio(recording) + "?alt=media";
    request.headers.emplace_back("Authorization", "Firebase " + idToken);
    request.saveTo = partial;
    HttpResponse response;
    std::exception_ptr broken;
    try {
        response = co_await m_http->send(std::move(request));
    } catch (...) {
        broken = std::current_exception();
    }
    if (broken) {
        // A connection lost half-way leaves no part of the answer behind.
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed removal cannot hide the
        // error that broke the exchange.
        fs::remove(partial, ignored);
        std::rethrow_exception(broken);
    }
    if (response.status != 200) {
        std::string text;
        try {
            // `saveTo` sends the answer to the file, so the text of an error is read from there.
            // If it cannot be read, the status is still reported, with an empty message.
            text = readFileIfExists(partial).value_or("");
        } catch (...) {
        }
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw BackendException(response.status, text);
    }
    // Reached only with status 200; the rename replaces an existing target.
    fs::rename(partial, file);
}

}  // namespace orvane
