#include "speech/kept_dictation.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr auto maximumAge = std::chrono::hours(24 * 7);

std::string description(const std::string& uid, const DictationProgress& progress) {
    Json segments = Json::array();
    for (const auto& s : progress.segments)
        segments.push_back(Json{{"raw", s.raw}, {"text", s.text}, {"audioMs", s.audioMs}});
    return Json{{"uid", uid}, {"bytes", progress.bytes}, {"command", progress.command}, {"segments", segments}}.dump();
}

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

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

void KeptDictation::save(const fs::path& folder, const std::string& uid, std::string_view audio,
                         const DictationProgress& progress) {
    try {
        fs::create_directories(folder);
        // The old description goes first: a crash between the two writes must not pair the
        // new audio with the progress of another dictation.
        fs::remove(descriptionFile(folder));
        writeFileAtomically(audioFile(folder), audio);
        writeFileAtomically(descriptionFile(folder), description(uid, progress));
    } catch (const fs::filesystem_error&) {
        clear(folder);
    }
}

void KeptDictation::update(const fs::path& folder, const std::string& uid, const DictationProgress& progress) {
    try {
        writeFileAtomically(descriptionFile(folder), description(uid, progress));
    } catch (const fs::filesystem_error&) {
    }
}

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
        object = Json::parse(*bytes, nullptr, false);
        if (object.is_discarded()) return unusable();
    } catch (const fs::filesystem_error&) {
        return unusable();
    }
    if (!object.is_object()) throw FormatError("kept.json is not a JSON object");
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
        kept.progress.segments.push_back(SegmentResult{text(s, "raw"), text(s, "text"), integer(s, "audioMs"), 0, 0});
    }
    kept.progress.bytes = integer(object, "bytes");
    kept.progress.command = boolean(object, "command");
    return kept;
}

void KeptDictation::clear(const fs::path& folder) {
    std::error_code ec;
    fs::remove(audioFile(folder), ec);
    fs::remove(descriptionFile(folder), ec);
}

}  // namespace orvane
