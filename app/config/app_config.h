#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The machine-local configuration, read from config.json in the data folder. An immutable
// value: `load` reads the file again at every call, nothing is cached.
//
// A missing key, or one holding null, takes its default; a key of the wrong JSON type makes
// the whole load fail with a FormatError. Unknown keys are ignored here and kept by `update`.
class AppConfig {
public:
    // Every key at its default: the configuration of a missing file.
    AppConfig() = default;

    // The data folder (not created by this getter) and the path of config.json in it.
    static std::filesystem::path directory();
    static std::filesystem::path file();

    // Reads config.json. Raises FormatError for a file that is not UTF-8 JSON, whose top
    // level is not an object or that holds a key of the wrong type, and
    // std::filesystem::filesystem_error when the file cannot be read. Never writes.
    static AppConfig load();

    // Builds the record from a decoded config.json object, with the checks of `load`.
    static AppConfig fromJson(const nlohmann::ordered_json& object);

    // Merges `changes` (a JSON object: key to string, boolean, array of strings or null) into
    // config.json and rewrites the whole file, two-space indented. Existing keys keep their
    // place, new ones are appended in the order given, unknown keys stay. Values are not
    // checked. Creates the data folder when needed. When the existing file does not decode
    // to an object, raises FormatError and writes nothing.
    static void update(const nlohmann::ordered_json& changes);

    const std::string& engine() const { return m_engine; }
    const std::vector<std::string>& languageCodes() const { return m_languageCodes; }
    const std::vector<std::string>& keyterms() const { return m_keyterms; }
    const std::string& insertMode() const { return m_insertMode; }
    // How the dictation shortcut is used: "toggle" (a press starts, the next one stops),
    // "hold" (recording lasts while the shortcut is held) or "both" (a tap toggles, a longer
    // hold records until the release). Any other value works as "toggle".
    const std::string& dictationMode() const { return m_dictationMode; }
    const std::string& hotkey() const { return m_hotkey; }
    const std::string& pasteLastHotkey() const { return m_pasteLastHotkey; }
    const std::string& correctHotkey() const { return m_correctHotkey; }
    const std::string& microphone() const { return m_microphone; }
    bool readySound() const { return m_readySound; }
    const std::string& uiLanguage() const { return m_uiLanguage; }
    const std::string& environment() const { return m_environment; }
    bool keepRecordings() const { return m_keepRecordings; }
    const std::optional<std::string>& sttPrompt() const { return m_sttPrompt; }
    const std::optional<std::string>& llmInstruction() const { return m_llmInstruction; }
    const std::optional<std::string>& rewriteMode() const { return m_rewriteMode; }

    bool operator==(const AppConfig&) const = default;

private:
    std::string m_engine = "sync";
    std::vector<std::string> m_languageCodes;
    std::vector<std::string> m_keyterms;
    std::string m_insertMode = "paste";
    std::string m_dictationMode = "toggle";
    std::string m_hotkey = "ctrl+space";
    std::string m_pasteLastHotkey = "ctrl+alt+x";
    std::string m_correctHotkey = "ctrl+alt+l";
    std::string m_microphone;
    bool m_readySound = false;
    std::string m_uiLanguage;
    std::string m_environment = "production";
    bool m_keepRecordings = false;
    std::optional<std::string> m_sttPrompt;
    std::optional<std::string> m_llmInstruction;
    std::optional<std::string> m_rewriteMode;
};

}  // namespace orvane
