#pragma once

#include <QObject>
#include <filesystem>
#include <optional>

#include "core/future.h"

namespace orvane {

class AppConfig;
class DictationController;
class ShortcutBindings;

// Follows the files that the settings window writes: config.json by its modification time
// and session.json by the user it names. A changed configuration is applied (language,
// speech client, microphone, shortcuts); a changed session reloads the account's Kleos
// setting, outbox and kept dictation.
class SettingsFollower : public QObject {
    Q_OBJECT
public:
    SettingsFollower(DictationController& controller, ShortcutBindings& shortcuts);

    // Applies `config` and remembers config.json's current modification time. Fails with
    // StateError when the dictation shortcut is taken.
    void applyConfig(const AppConfig& config);

    // One look at both files (every 3 s while the pill rests). A configuration that cannot
    // be read or applied shows "Settings: <reason>".
    void follow();

    // Reads whether Kleos is connected, in the background.
    void readKleos();

    static std::optional<std::filesystem::file_time_type> configStamp();

signals:
    // A configuration was applied: texts that depend on the language may be rebuilt.
    void applied();

private:
    DictationController& m_controller;
    ShortcutBindings& m_shortcuts;
    std::optional<std::filesystem::file_time_type> m_stamp;
    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
