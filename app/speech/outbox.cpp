/*
 * Turns finished dictations into files in a folder and sends them to the backend, falling back to
 * memory when the disk refuses. A dictation enters through add, which files or holds it before
 * starting a flush. A flush runs rounds, each dealing first with the held entries, so that those
 * that can now be filed are delivered in the same round, then with the folder. The sidecar JSON
 * carries the state between attempts: once it has an "uploadUrl" the save is done and only the
 * upload is left. Code that resumes after a backend call checks the lifetime token before it
 * touches the outbox again.
 */
#include "speech/outbox.h"

#include <QUuid>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "cloud/backend_exception.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Appends the lowest `bytes` bytes of `value`, least significant first, whatever the machine's own
// byte order: 16000 (0x3E80) in 4 bytes becomes 80 3E 00 00.
void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// An absent value is written as null, which recordOf reads the same way as a missing key.
template <class T>
Json orNull(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Age counts from the last write, so a sidecar rewritten during delivery starts its term anew. A
// time that cannot be read counts as not old, so an error here never leads to a deletion.
bool olderThan(const fs::path& path, std::chrono::hours age) {
    std::error_code ec;
    const auto modified = fs::last_write_time(path, ec);
    return !ec && fs::file_time_type::clock::now() - modified > age;
}

void removeQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The fields of a sidecar as the backend's `save` takes them; FormatError when one is
// missing or of the wrong type.
DictationRecord recordOf(const Json& sidecar) {
    auto text = [&](const char* name) {
        const auto it = sidecar.find(name);
        if (it == sidecar.end() || !it->is_string())
            throw FormatError(std::string("outbox sidecar: bad \"") + name + "\"");
        return it->get<std::string>();
    };
    // Missing and null both give nullptr; a value of another type raises. The pointer leads into
    // `sidecar` and is valid only as long as that object is left unchanged.
    auto optional = [&](const char* name, auto check) -> const Json* {
        const auto it = sidecar.find(name);
        if (it == sidecar.end() || it->is_null()) return nullptr;
        if (!check(*it)) throw FormatError(std::string("outbox sidecar: bad \"") + name + "\"");
        return &*it;
    };
    DictationRecord r;
    r.rawTranscription = text("rawTranscription");
    r.text = text("text");
    const auto ms = sidecar.find("audioMs");
    // Only a JSON integer passes: 1500 is accepted, 1500.0 is not.
    if (ms == sidecar.end() || !ms->is_number_integer()) throw FormatError("outbox sidecar: bad \"audioMs\"");
    r.audioMs = ms->get<std::int64_t>();
    if (auto v = optional("language", [](const Json& j) { return j.is_string(); })) r.language = v->get<std::string>();
    if (auto v = optional("micStartMs", [](const Json& j) { return j.is_number_integer(); }))
        r.micStartMs = v->get<std::int64_t>();
    if (auto v = optional("micName", [](const Json& j) { return j.is_string(); })) r.micName = v->get<std::string>();
    if (auto v = optional("micKeptAwake", [](const Json& j) { return j.is_boolean(); }))
        r.micKeptAwake = v->get<bool>();
    if (auto v = optional("dictationId", [](const Json& j) { return j.is_string(); }))
        r.dictationId = v->get<std::string>();
    // The address is no part of the record, but its type is checked here because the delivery
    // later reads it as a string without a check of its own.
    if (auto v = optional("uploadUrl", [](const Json& j) { return j.is_string(); })) (void)v;
    return r;
}

// Reads and checks one sidecar; any failure is the sidecar's own (not the network's).
Json readSidecar(const fs::path& path) {
    const auto bytes = readFileIfExists(path);
    if (!bytes) throw FormatError("outbox sidecar vanished: " + path.string());
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // turns into a FormatError.
    auto sidecar = Json::parse(*bytes, nullptr, false);
    if (sidecar.is_discarded() || !sidecar.is_object())
        throw FormatError("outbox sidecar is not a JSON object: " + path.string());
    (void)recordOf(sidecar);
    // The fields were checked above so that a bad sidecar fails here, where the flush skips it and
    // goes on. The same error during delivery would count as temporary and stop the round for
    // every pair behind it.
    return sidecar;
}

// Decides between dropping and retrying: 400 and 403 would be answered the same way again, so the
// dictation is given up. Any other failure, including a file-system error, keeps it for a later
// flush.
bool refusedForGood(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendException& e) {
        return e.code() == 400 || e.code() == 403;
    } catch (...) {
        return false;
    }
}

// Clears the flag however the flush ends.
struct FlushingGuard {
    bool* flag;
    Lifetime::Token alive;
    ~FlushingGuard() {
        // The flag is a member of the outbox, which may be gone by the time the coroutine ends;
        // writing to it then would touch freed memory.
        if (alive) *flag = false;
    }
};

}  // namespace

Outbox::Outbox(Calls calls, fs::path folder) : m_calls(std::move(calls)), m_folder(std::move(folder)) {}

std::string Outbox::newDictationId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::string Outbox::wav(std::string_view pcm) {
    const auto length = std::uint32_t(pcm.size());
    std::string out;
    out.reserve(44 + pcm.size());
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes, hence 44 - 8 = 36 on top of the audio. One second
    // of audio is 32000 bytes, giving 32036 here and a file of 32044 bytes.
    putLe(out, length + 36, 4);
    out += "WAVE";
    out += "fmt ";
    // The format block: its size of 16 bytes, format 1 (PCM), 1 channel, 16000 samples per second,
    // 32000 bytes per second (16000 x 2), 2 bytes per sample frame and 16 bits per sample. These
    // must change together if the audio format does.
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, 16000, 4);
    putLe(out, 32000, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, length, 4);
    out.append(pcm);
    return out;
}

Future<void> Outbox::add(std::string_view audio, std::string raw, std::string text, std::int64_t audioMs,
                         std::optional<std::string> language, std::optional<bool> micKeptAwake,
                         std::optional<std::string> micName, std::optional<std::int64_t> micStartMs,
                         std::optional<std::string> dictationId) {
    // The identifier is fixed before the first filing attempt, so a dictation that ends up in
    // memory keeps the same one through every retry.
    Json sidecar{{"rawTranscription", std::move(raw)},
                 {"text", std::move(text)},
                 {"audioMs", audioMs},
                 {"language", orNull(language)},
                 {"micStartMs", orNull(micStartMs)},
                 {"micName", orNull(micName)},
                 {"micKeptAwake", orNull(micKeptAwake)},
                 {"dictationId", dictationId ? *dictationId : newDictationId()}};
    try {
        _file(sidecar, audio);
    } catch (const fs::filesystem_error&) {
        // `audio` is only a view, so it is copied here to outlive the caller's buffer.
        m_held.push_back(Held{std::move(sidecar), std::string(audio)});
    }
    return flush();
}

void Outbox::_file(const Json& sidecar, std::string_view audio) {
    fs::create_directories(m_folder);
    auto stamp =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Two dictations filed within one microsecond must not share a name.
    auto taken = [&](std::int64_t candidate) {
        const auto base = std::to_string(candidate);
        return fs::exists(m_folder / (base + ".json")) || fs::exists(m_folder / (base + ".wav")) ||
               fs::exists(m_folder / (base + ".pending"));
    };
    while (taken(stamp)) ++stamp;
    // All three extensions were tested because a name may belong to a pair at any stage. If 1000
    // and 1001 are taken, the new pair becomes 1002.
    const auto name = std::to_string(stamp);
    const auto pending = m_folder / (name + ".pending");
    try {
        writeFileAtomically(pending, sidecar.dump());
        writeFileAtomically(m_folder / (name + ".wav"), wav(audio));
        // This rename is what makes the pair count as filed, so it has to stay last.
        fs::rename(pending, m_folder / (name + ".json"));
    } catch (const fs::filesystem_error&) {
        // Both leftovers go before the error is passed on, since the caller will hold the
        // dictation in memory and a remaining pending sidecar would be delivered as a second copy.
        removeQuietly(m_folder / (name + ".wav"));
        removeQuietly(pending);
        throw;
    }
}

// The dictations held in memory: filed once the folder takes them again, otherwise saved
// and their audio uploaded straight from memory. Those that fail stay held.
Future<void> Outbox::_deliverHeld() {
    // The token and the copy of the calls live in the coroutine, so they stay usable if the outbox
    // is destroyed while a call is awaited.
    const auto alive = m_lifetime.token();
    const auto calls = m_calls;
    // The list is taken out whole because add may push new entries into m_held while this
    // coroutine is suspended, which could invalidate references into it.
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    std::vector<Held> kept;
    for (std::size_t i = 0; i < held.size(); ++i) {
        Held& entry = held[i];
        try {
            _file(entry.sidecar, entry.audio);
            continue;
        } catch (const fs::filesystem_error&) {
        }
        std::exception_ptr failure;
        try {
            const auto url = entry.sidecar.find("uploadUrl");
            if (url == entry.sidecar.end() || url->is_null()) {
                auto saving = calls.save(recordOf(entry.sidecar));
                const SavedDictation saved = co_await saving;
                if (!alive) co_return;
                // Remembered in the entry, so that after a failed upload the next attempt goes
                // straight to the upload, even if the entry has been filed on disk by then.
                entry.sidecar["uploadUrl"] = saved.uploadUrl;
            }
            auto uploading = calls.uploadAudio(entry.sidecar["uploadUrl"].get<std::string>(), wav(entry.audio));
            co_await uploading;
            if (!alive) co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive) co_return;  // the outbox went while a call was under way
        // With three entries and a temporary failure on the second, the first is done and the
        // second and third are kept. A permanent refusal drops just its own entry and the loop
        // goes on.
        if (failure && !refusedForGood(failure)) {
            // The network: this one and those after it wait for the next flush.
            for (std::size_t j = i; j < held.size(); ++j) kept.push_back(std::move(held[j]));
            break;
        }
    }
    for (auto& entry : kept) m_held.push_back(std::move(entry));
}

Future<void> Outbox::flush() {
    if (m_flushing) {
        m_flushAgain = true;
        co_return;
    }
    m_flushing = true;
    const FlushingGuard guard{&m_flushing, m_lifetime.token()};
    const auto alive = m_lifetime.token();
    std::exception_ptr error;
    do {
        m_flushAgain = false;
        auto round = failureOf(_flushOnce());
        // Each round replaces the previous result, so the caller learns only how the last one
        // ended: a failure followed by a clean round counts as success.
        error = co_await round;
        if (!alive) co_return;
    } while (m_flushAgain);
    if (error) std::rethrow_exception(error);
}

Future<void> Outbox::_flushOnce() {
    std::error_code ec;
    const auto alive = m_lifetime.token();
    const auto folder = m_folder;
    const auto calls = m_calls;
    if (!m_held.empty()) {
        auto delivering = _deliverHeld();
        co_await delivering;
        if (!alive) co_return;
    }
    if (!fs::is_directory(m_folder, ec)) co_return;

    std::vector<fs::path> entries, sidecars;
    // The listing is completed before anything is renamed or removed, because changes made during
    // a directory iteration may or may not show up in it.
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    for (const auto& path : entries) {
        const auto extension = path.extension();
        if (extension == ".pending") {
            // Filing was interrupted: the sidecar is whole (it is written first), its audio
            // whole or absent. Completed here, the pair is delivered like any other.
            const auto sidecar = fs::path(path).replace_extension(".json");
            std::error_code ec;
            // An existing sidecar must not be overwritten by the rename; when the check itself
            // fails, the file is left for a later flush.
            if (fs::exists(sidecar, ec) || ec) continue;
            fs::rename(path, sidecar, ec);
            if (!ec) sidecars.push_back(sidecar);
        } else if (extension == ".json") {
            sidecars.push_back(path);
        } else if (olderThan(path, maximumAge) && !fs::exists(fs::path(path).replace_extension(".json")) &&
                   !fs::exists(fs::path(path).replace_extension(".pending"))) {
            // Audio without a sidecar, and temporary files left by a crash.
            removeQuietly(path);
        }
    }
    // Comparing names as text gives the order of time because microseconds since 1970 have 16
    // digits from 2001 until 2286.
    std::sort(sidecars.begin(), sidecars.end(),
              [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    // The dictations whose audio is here: a sidecar of one of them that has no audio of its
    // own is a filing cut short and done again since.
    std::set<std::string> withAudio;
    for (const auto& path : sidecars) {
        if (!fs::exists(fs::path(path).replace_extension(".wav"), ec)) continue;
        const auto bytes = readFileIfExists(path);
        const auto sidecar = bytes ? Json::parse(*bytes, nullptr, false) : Json();
        if (const auto id = sidecar.is_object() ? sidecar.find("dictationId") : sidecar.end();
            sidecar.is_object() && id != sidecar.end() && id->is_string())
            withAudio.insert(id->get<std::string>());
    }

    std::exception_ptr unreadable;
    for (const auto& sidecarPath : sidecars) {
        const auto audioPath = fs::path(sidecarPath).replace_extension(".wav");
        // Tested before the sidecar is read, so that one that cannot be parsed expires too.
        if (olderThan(sidecarPath, maximumAge)) {
            removeQuietly(audioPath);
            removeQuietly(sidecarPath);
            continue;
        }
        Json sidecar;
        try {
            sidecar = readSidecar(sidecarPath);
        } catch (...) {
            // Left in place until it expires; the pairs behind it still go out.
            if (!unreadable) unreadable = std::current_exception();
            continue;
        }
        if (const auto id = sidecar.find("dictationId"); id != sidecar.end() && id->is_string() &&
                                                         withAudio.count(id->get<std::string>()) &&
                                                         !fs::exists(audioPath, ec)) {
            removeQuietly(sidecarPath);
            continue;
        }

        std::exception_ptr failure;
        try {
            const auto url = sidecar.find("uploadUrl");
            if (url == sidecar.end() || url->is_null()) {
                const auto id = sidecar.find("dictationId");
                if (id == sidecar.end() || id->is_null()) {
                    // Filed by an older version: the identifier is stored before the first save.
                    sidecar["dictationId"] = newDictationId();
                    // Must reach the disk before the save: after a crash in between, the next
                    // attempt then sends the same identifier instead of a fresh one.
                    writeFileAtomically(sidecarPath, sidecar.dump());
                }
                auto saving = calls.save(recordOf(sidecar));
                const SavedDictation saved = co_await saving;
                if (!alive) co_return;
                sidecar["uploadUrl"] = saved.uploadUrl;
                // Stored before the upload, so that an upload that fails or is cut short is
                // repeated without a second save.
                writeFileAtomically(sidecarPath, sidecar.dump());
            }
            if (auto audio = readFileIfExists(audioPath)) {
                auto uploading = calls.uploadAudio(sidecar["uploadUrl"].get<std::string>(), std::move(*audio));
                co_await uploading;
                if (!alive) co_return;
            }
            // The audio goes first: a crash between the two removals leaves a sidecar with its
            // address and no audio, which the next flush simply deletes. An error here keeps what
            // remains for a later flush.
            fs::remove(audioPath);
            fs::remove(sidecarPath);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) continue;
        // Stopping here is not reported as an error: only an unreadable sidecar met before this
        // point makes the round fail.
        if (!refusedForGood(failure)) break;  // the pair and those after it wait for the next flush
        removeQuietly(audioPath);
        removeQuietly(sidecarPath);
    }
    if (!alive) co_return;
    if (unreadable) std::rethrow_exception(unreadable);
}

}  // namespace orvane
