#pragma once

#include <QWidget>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend.h"
#include "cloud/update_check.h"
#include "config/app_config.h"
#include "core/future.h"
#include "panel/shell/choice_sheet.h"
#include "platform/audio_recorder.h"

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class Account;
class Navigator;
class Page;
class Row;
struct Platform;

// The root view of a signed-in user: one scrolling list of the account's preferences
// (stored in the cloud, written at once and shown before the cloud confirms them) and this
// computer's settings (written to config.json at once, where the pill picks them up), with
// the update banner, the entries to the recordings and the Kleos page, the account and
// "Log out".
//
// When created it starts four loads together: the preferences, the Kleos settings (only
// to learn whether the section applies), the update check and the list of microphones.
// Each result, like every later one, is applied only while the view exists. The whole
// list is rebuilt from the view's state at every change.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(Account& account, Platform& platform, std::function<void()> signedOut, QWidget* parent = nullptr);
    ~SettingsView() override;

    Backend& backend() { return *m_backend; }
    // Ready once all four loads have been applied (for tests and measurements).
    Future<void> loaded() const { return m_loaded.future(); }
    const std::optional<PlainValue>& preferences() const { return m_preferences; }
    const AppConfig& config() const { return m_config; }

    // The list's rows are named after the setting they show ("currency_format", "hotkey",
    // "recordings", "kleos", "update"...), so that tests and tools find them.
    Row* row(const QString& name) const;

    // The actions of the rows, as a tap starts them; each ends when its change is applied.
    Future<void> choosePreference(std::string key, std::vector<ChoiceSheet::Option> options);
    Future<void> editFormulas();
    Future<void> editLexicons();
    Future<void> changeShortcut(std::string configKey);
    Future<void> chooseLocal(std::string configKey);

protected:
    void changeEvent(QEvent* event) override;

private:
    Future<void> _loadPreferences();
    Future<void> _loadKleos();
    Future<void> _loadUpdate();
    void _listMicrophones();
    void _loadDone();
    // What another window may have changed since: config.json and the account preferences.
    Future<void> _reloadShared();

    Future<void> _setPreference(std::string key, PlainValue value);
    // Writes one key of config.json and reads the file again; false (and the user is told)
    // when it could not be written, and the shown value stays.
    bool _setConfig(const std::string& key, const nlohmann::ordered_json& value);
    // Loads config.json into m_config, or the defaults and m_configError when it cannot be used.
    void _reloadConfig();
    void _chooseAppLanguage(const QString& code);
    void _notify(const QString& text);
    void _refocus(const QString& rowName);
    Navigator* _navigator() const;
    Future<std::optional<QVariant>> _push(Page* page);

    void _redraw();
    QWidget* _buildContent();
    QWidget* _accountCard();
    QWidget* _localCard();
    // The red line above the local rows while config.json cannot be used.
    QWidget* _configProblem();
    QWidget* _accountLine();
    QWidget* _logOutCard();

    Account& m_account;
    Platform& m_platform;
    std::function<void()> m_signedOut;
    std::unique_ptr<Backend> m_backend;

    // The preference writes of one key: how many are under way, the number of the latest
    // one, and the value the cloud is known to hold (none: the key is absent).
    struct KeyWrites {
        int pending = 0;
        int latest = 0;
        std::optional<PlainValue> settled;
    };

    std::optional<PlainValue> m_preferences;
    std::map<std::string, KeyWrites> m_writes;
    std::optional<QString> m_preferencesError;
    bool m_kleosAvailable = false;
    std::optional<PublishedVersion> m_newerVersion;
    AppConfig m_config;
    // Why config.json cannot be used, while it cannot: the rows then show the defaults.
    std::exception_ptr m_configError;
    std::vector<AudioInputDevice> m_inputDevices;
    int m_loadsPending = 4;
    bool m_reloading = false;
    Promise<> m_loaded;

    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    Lifetime m_lifetime;  // last: dies first, so results still on their way find the view gone
};

}  // namespace orvane
