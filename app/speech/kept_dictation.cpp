/*
 * Stores one dictation's audio and a JSON description of its progress as a pair of files in a
 * folder, and reads them back later. The description is what makes the audio usable: it is written
 * after the audio, and a lone file of either kind is not loaded. A journal builds the same pair
 * while audio is still arriving, appending chunks to an open file and replacing the description as
 * segments complete. Releasing the journal leaves the pair for a later load, while discarding it
 * deletes both files.
 */
#include "speech/kept_dictation.h"

#include <QFile>
#include <chrono>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Age counts from the description's last write, so each update starts the seven days again.
constexpr auto maximumAge = std::chrono::hours(24 * 7);

// The optional keys are written only when they carry something, and `load` accepts their absence.
// The transcribe and format times are not stored.
std::string description(const std::string& uid, const DictationProgress& progress, const std::string& id,
                        bool delivered = false) {
    Json segments = Json::array();
    for (const auto& s : progress.segments)
        segments.push_back(Json{{"raw", s.raw}, {"text", s.text}, {"audioMs", s.audioMs}});
    Json object{{"uid", uid}, {"bytes", progress.bytes}, {"command", progress.command}, {"segments", segments}};
    if (!id.empty()) object["dictationId"] = id;
    if (delivered) object["delivered"] = true;
    return object.dump();
}

// The reference points into `object`, which must outlive it.
const Json& field(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw FormatError(std::string("kept.json: missing field \"") + name + "\"");
    return *it;
}

std::string text(const Json& object, const char* name) {
    const auto& v = field(object, name);
    if (!v.is_string()) throw FormatError(std::string("kept.json: \"") + name + "\" is not text");
    return v.get<std::string>();
}

// A number written with a fraction is refused even when it is whole: 1500 passes, 1500.0 does not.
std::int64_t integer(const Json& object, const char* name) {
    const auto& v = field(object, name);
    if (!v.is_number_integer()) throw FormatError(std::string("kept.json: \"") + name + "\" is not an integer");
    return v.get<std::int64_t>();
}

bool boolean(const Json& object, const char* name) {
    const auto& v = field(object, name);
    if (!v.is_boolean()) throw FormatError(std::string("kept.json: \"") + name + "\" is not a boolean");
    return v.get<bool>();
}

// With an error code, a path that cannot be examined counts as absent instead of throwing.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

void KeptDictation::save(const fs::path& folder, const std::string& uid, std::string_view audio,
                         const DictationProgress& progress, const std::string& id) {
    try {
        fs::create_directories(folder);
        // The old description goes first: a crash between the two writes must not pair the
        // new audio with the progress of another dictation.
        fs::remove(descriptionFile(folder));
        writeFileAtomically(audioFile(folder), audio);
        writeFileAtomically(descriptionFile(folder), description(uid, progress, id));
    } catch (const fs::filesystem_error&) {
        clear(folder);
    }
}

void KeptDictation::update(const fs::path& folder, const std::string& uid, const DictationProgress& progress,
                           const std::string& id, bool delivered) {
    try {
        writeFileAtomically(descriptionFile(folder), description(uid, progress, id, delivered), Durability::handedOver);
    } catch (const fs::filesystem_error&) {
    }
}

// Tests presence alone; age, owner and content are checked in `load`.
bool KeptDictation::stored(const fs::path& folder) {
    return present(audioFile(folder)) && present(descriptionFile(folder));
}

// Expired, unreadable or unparsable data is deleted and gives none. Valid JSON of the wrong shape
// throws FormatError and leaves the files in place.
std::optional<KeptDictation> KeptDictation::load(const fs::path& folder, const std::string& uid) {
    if (!present(audioFile(folder)) || !present(descriptionFile(folder))) return std::nullopt;
    auto unusable = [&] {
        clear(folder);
        return std::nullopt;
    };
    Json object;
    try {
        const auto modified = fs::last_write_time(descriptionFile(folder));
        if (fs::file_time_type::clock::now() - modified > maximumAge) return unusable();
        const auto bytes = readFileIfExists(descriptionFile(folder));
        if (!bytes) return unusable();
        // With exceptions turned off, a syntax error yields a discarded value, tested next.
        object = Json::parse(*bytes, nullptr, false);
        if (object.is_discarded()) return unusable();
    } catch (const fs::filesystem_error&) {
        return unusable();
    }
    if (!object.is_object()) throw FormatError("kept.json is not a JSON object");
    // Compared before the audio is read, so another uid's recording is neither loaded nor deleted
    // here.
    if (text(object, "uid") != uid) return std::nullopt;

    KeptDictation kept;
    try {
        auto audio = readFileIfExists(audioFile(folder));
        if (!audio) return unusable();
        kept.audio = std::move(*audio);
    } catch (const fs::filesystem_error&) {
        return unusable();
    }
    const auto& segments = field(object, "segments");
    if (!segments.is_array()) throw FormatError("kept.json: \"segments\" is not an array");
    for (const auto& s : segments) {
        if (!s.is_object()) throw FormatError("kept.json: a segment is not an object");
        // The two zeros stand for the transcribe and format times, which the description lacks.
        kept.progress.segments.push_back(SegmentResult{text(s, "raw"), text(s, "text"), integer(s, "audioMs"), 0, 0});
    }
    kept.progress.bytes = integer(object, "bytes");
    kept.progress.command = boolean(object, "command");
    if (object.contains("dictationId")) kept.id = text(object, "dictationId");
    if (object.contains("delivered")) kept.delivered = boolean(object, "delivered");
    return kept;
}

void KeptDictation::clear(const fs::path& folder) {
    // Errors are ignored so that a failure on the first file does not stop the removal of the
    // second.
    std::error_code ec;
    fs::remove(audioFile(folder), ec);
    fs::remove(descriptionFile(folder), ec);
}

// --- the journal of the dictation under way -----------------------------------------------

struct KeptJournal::File {
    QFile file;
};

// Defined here, after `File` is complete, because destroying `m_file` needs its full definition.
KeptJournal::KeptJournal() = default;
KeptJournal::~KeptJournal() = default;

// Returns false, leaving the files alone, when the folder already holds a pair. A journal already
// running is released first, so reopening its own folder ends it and finds its pair there.
bool KeptJournal::open(const fs::path& folder, const std::string& uid, const std::string& id) {
    release();
    if (KeptDictation::stored(folder)) return false;
    try {
        fs::create_directories(folder);
        // The audio file first, empty: a crash before the description is written leaves a
        // lone audio file, which is never loaded and is replaced here next time.
        fs::remove(KeptDictation::descriptionFile(folder));
        auto file = std::make_unique<File>();
        file->file.setFileName(toQString(KeptDictation::audioFile(folder)));
        // Unbuffered, so each appended chunk goes straight to the system and is not lost in Qt's
        // buffer if the process dies. QFile reports failure by return value; throwing sends it
        // through the same cleanup as the other errors.
        if (!file->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw fs::filesystem_error("cannot open the kept audio: " + file->file.errorString().toStdString(),
                                       KeptDictation::audioFile(folder), std::make_error_code(std::errc::io_error));
        // Starts with no segments and 0 bytes covered, so audio recovered before the first update
        // counts as wholly unprocessed.
        writeFileAtomically(KeptDictation::descriptionFile(folder), description(uid, DictationProgress{}, id),
                            Durability::handedOver);
        // Handed over last: if the description fails, unwinding closes the local file before the
        // handler deletes it.
        m_file = std::move(file);
    } catch (const fs::filesystem_error&) {
        KeptDictation::clear(folder);
        return false;
    }
    m_folder = folder;
    m_uid = uid;
    m_id = id;
    m_active = true;
    return true;
}

void KeptJournal::append(std::string_view chunk) {
    if (!m_active || !m_file) return;
    // A short write would leave a gap that puts later audio at the wrong byte offset, so the whole
    // journal is dropped and further chunks are ignored.
    if (m_file->file.write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size())) discard();
}

void KeptJournal::update(const DictationProgress& progress) {
    if (m_active) KeptDictation::update(m_folder, m_uid, progress, m_id);
}

void KeptJournal::release() {
    m_file.reset();
    m_active = false;
}

void KeptJournal::discard() {
    // Read before `release` resets it. Without this check, a discard after a release would delete
    // the pair that the release left on disk.
    const bool active = m_active;
    release();
    if (active) KeptDictation::clear(m_folder);
}

}  // namespace orvane
