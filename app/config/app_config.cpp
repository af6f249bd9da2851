#include "config/app_config.h"

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <string_view>
#include <tuple>

#include "config/config_error.h"
#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

namespace {

using nlohmann::ordered_json;

// The journal's account of a malformed file is French, like every message of the journal;
// the user's text comes from the problem (errorText).
[[noreturn]] void malformed(ConfigError::Details details, const std::string& french) {
    throw ConfigError(std::move(details), "config.json : " + french);
}

[[noreturn]] void wrongType(const std::string& key, ConfigError::Expected expected) {
    static const char* const french[] = {"du texte", "vrai ou faux", "une liste de textes", "un objet"};
    malformed({ConfigError::Problem::wrongType, key, expected},
              "la clé \"" + key + "\" doit être " + french[int(expected)]);
}

[[noreturn]] void notAnObject() {
    malformed({ConfigError::Problem::notObject}, "le fichier doit contenir un objet JSON");
}

// The value of `key`, or nothing when the key is missing or holds null.
const ordered_json* present(const ordered_json& object, const std::string& key) {
    // The pointer returned leads into `object`, so it holds only while that object is neither
    // changed nor destroyed.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

void readString(const ordered_json& object, const std::string& key, std::string& out) {
    if (auto v = present(object, key)) {
        if (!v->is_string()) wrongType(key, ConfigError::Expected::text);
        out = v->get<std::string>();
    }
}

void readString(const ordered_json& object, const std::string& key, std::optional<std::string>& out) {
    if (auto v = present(object, key)) {
        if (!v->is_string()) wrongType(key, ConfigError::Expected::text);
        out = v->get<std::string>();
    }
}

void readBool(const ordered_json& object, const std::string& key, bool& out) {
    if (auto v = present(object, key)) {
        if (!v->is_boolean()) wrongType(key, ConfigError::Expected::trueOrFalse);
        out = v->get<bool>();
    }
}

bool isStringList(const ordered_json& v) {
    // An empty array passes, since no element can break the rule.
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!e.is_string()) return false;
    return true;
}

void readStrings(const ordered_json& object, const std::string& key, std::vector<std::string>& out) {
    if (auto v = present(object, key)) {
        if (!isStringList(*v)) wrongType(key, ConfigError::Expected::textList);
        out = v->get<std::vector<std::string>>();
    }
}

// `llm`: an object with `url` (a string that parses as a URI), `headers` (an object of
// strings) and `model` (a string), all required, and an optional object `extra`.
void checkLlm(const ordered_json& object) {
    const ordered_json* llm = present(object, "llm");
    if (!llm) return;
    if (!llm->is_object()) wrongType("llm", ConfigError::Expected::object);

    auto member = [&](const char* name) -> const ordered_json* {
        auto it = llm->find(name);
        return it == llm->end() ? nullptr : &*it;
    };
    auto required = [&](const char* name) -> const ordered_json& {
        const ordered_json* v = member(name);
        if (!v || v->is_null())
            malformed({ConfigError::Problem::missing, std::string("llm.") + name},
                      std::string("la clé \"llm.") + name + "\" manque");
        return *v;
    };

    const ordered_json& url = required("url");
    if (!url.is_string()) wrongType("llm.url", ConfigError::Expected::text);
    if (!QUrl(QString::fromStdString(url.get<std::string>()), QUrl::TolerantMode).isValid())
        malformed({ConfigError::Problem::notAddress, "llm.url"}, "la clé \"llm.url\" n'est pas une adresse valide");

    const ordered_json& headers = required("headers");
    if (!headers.is_object()) wrongType("llm.headers", ConfigError::Expected::object);
    for (const auto& [name, value] : headers.items())
        if (!value.is_string()) wrongType("llm.headers." + name, ConfigError::Expected::text);

    if (!required("model").is_string()) wrongType("llm.model", ConfigError::Expected::text);

    if (const ordered_json* extra = member("extra"); extra && !extra->is_null() && !extra->is_object())
        wrongType("llm.extra", ConfigError::Expected::object);
}

// Line and column, from 1, of the byte at which the decoder stopped (`read`: how many bytes
// it had read, the offending one last).
std::pair<int, int> lineAndColumn(const std::string& text, std::size_t read) {
    const std::size_t at = std::min(read > 0 ? read - 1 : 0, text.size());
    const std::string_view before(text.data(), at);
    const std::size_t lastBreak = before.rfind('\n');
    const int line = 1 + int(std::count(before.begin(), before.end(), '\n'));
    const int column = 1 + int(lastBreak == std::string_view::npos ? at : at - lastBreak - 1);
    return {line, column};
}

// Reads and decodes config.json; a missing file is an empty object.
ordered_json readObject() {
    const std::optional<std::string> bytes = readFileIfExists(AppConfig::file());
    if (!bytes) return ordered_json::object();

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: converting its result to a QString runs the check.
    const QString text = utf8.decode(QByteArrayView(bytes->data(), qsizetype(bytes->size())));
    if (utf8.hasError()) malformed({ConfigError::Problem::notUtf8}, "le fichier n'est pas un texte UTF-8 valide");

    ordered_json object;
    try {
        object = ordered_json::parse(*bytes);
    } catch (const ordered_json::parse_error& e) {
        // Keep the decoder's account of where it failed, without its internal prefix.
        std::string detail = e.what();
        if (auto end = detail.find("] "); detail.starts_with("[json.exception") && end != std::string::npos)
            detail.erase(0, end + 2);
        ConfigError::Details where{ConfigError::Problem::notJson};
        std::tie(where.line, where.column) = lineAndColumn(*bytes, e.byte);
        malformed(where, "JSON invalide (" + detail + ")");
    }
    if (!object.is_object()) notAnObject();
    return object;
}

}  // namespace

std::filesystem::path AppConfig::directory() { return dataFolder(); }

std::filesystem::path AppConfig::file() { return directory() / "config.json"; }

AppConfig AppConfig::load() { return fromJson(readObject()); }

AppConfig AppConfig::fromJson(const ordered_json& object) {
    if (!object.is_object()) notAnObject();
    AppConfig c;
    readString(object, "engine", c.m_engine);
    readStrings(object, "language_codes", c.m_languageCodes);
    readStrings(object, "keyterms", c.m_keyterms);
    readString(object, "insert_mode", c.m_insertMode);
    readString(object, "dictation_mode", c.m_dictationMode);
    readString(object, "hotkey", c.m_hotkey);
    readString(object, "paste_last_hotkey", c.m_pasteLastHotkey);
    readString(object, "correct_hotkey", c.m_correctHotkey);
    readString(object, "microphone", c.m_microphone);
    readBool(object, "ready_sound", c.m_readySound);
    readString(object, "ui_language", c.m_uiLanguage);
    readString(object, "environment", c.m_environment);
    readBool(object, "keep_recordings", c.m_keepRecordings);
    readString(object, "stt_prompt", c.m_sttPrompt);
    readString(object, "llm_instruction", c.m_llmInstruction);
    readString(object, "rewrite_mode", c.m_rewriteMode);

    // Checked for their type only; nothing reads them.
    std::string unused;
    readString(object, "assemblyai_api_key", unused);
    checkLlm(object);
    readString(object, "speaker_gender", unused);
    std::vector<std::string> unusedList;
    readStrings(object, "dictionary", unusedList);
    return c;
}

// A null in `changes` is stored, not taken as a removal: {"hotkey": null} leaves the key in the
// file, and the next load gives "ctrl+space" again. A value of the wrong type is written too and
// makes that load fail.
void AppConfig::update(const ordered_json& changes) {
    if (!changes.is_object()) throw std::invalid_argument("AppConfig::update expects a JSON object of changes");
    ordered_json object = readObject();
    // Comes after the read, so a malformed file stops the update before anything is created, and
    // before the write, which needs the folder to exist.
    std::filesystem::create_directories(directory());
    // operator[] keeps an existing key in its place and appends a new one.
    for (const auto& [key, value] : changes.items()) object[key] = value;
    writeFileAtomically(file(), object.dump(2));
}

}  // namespace orvane
