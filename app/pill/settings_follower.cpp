/*
 * Looks for changes in the session and in config.json and passes them to the controller. follow()
 * handles the session first, then compares the file's modification time with m_stamp and sends a
 * changed file through applyConfig. The stamp is stored before loading, so a file that fails is
 * reported once and tried again only after its time changes.
 */
#include "pill/settings_follower.h"

#include "cloud/account.h"
#include "cloud/backend.h"
#include "config/app_config.h"
#include "config/config_error.h"
#include "l10n/l10n.h"
#include "pill/dictation_controller.h"
#include "pill/failure.h"
#include "pill/journal.h"
#include "pill/shortcut_bindings.h"
#include "speech/outbox.h"

namespace orvane {

SettingsFollower::SettingsFollower(DictationController& controller, ShortcutBindings& shortcuts)
    : m_controller(controller), m_shortcuts(shortcuts) {}

// A time that cannot be read gives nullopt instead of an exception. Two nullopts compare equal, so
// a file that stays missing is not loaded at every look.
std::optional<std::filesystem::file_time_type> SettingsFollower::configStamp() {
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(AppConfig::file(), error);
    if (error) return std::nullopt;
    return stamp;
}

void SettingsFollower::applyConfig(const AppConfig& config) {
    m_stamp = configStamp();
    // Comes first so that texts built from here on, also by listeners of applied(), use the new
    // language.
    useLanguage(config.uiLanguage());
    m_controller.useConfig(config);
    emit applied();
    try {
        m_shortcuts.apply(config);
    } catch (...) {
        // apply() may have replaced or cleared labels before it threw, so the pill gets the
        // current ones before the error goes on to the caller.
        m_controller.setShortcutLabels(m_shortcuts.hotkeyLabel(), m_shortcuts.pasteLabel());
        throw;
    }
    m_controller.setShortcutLabels(m_shortcuts.hotkeyLabel(), m_shortcuts.pasteLabel());
}

void SettingsFollower::readKleos() {
    Backend* backend = m_controller.backend();
    if (!backend) return;
    // The answer may come after this object is gone; the token then tests false and the members
    // are left alone.
    const Lifetime::Token alive = m_lifetime.token();
    Future<bool> enabled = backend->kleosEnabled();
    enabled.then([this, alive, enabled] {
        // A failed request counts as not connected.
        if (alive) m_controller.setKleosEnabled(!enabled.hasError() && enabled.get());
    });
}

void SettingsFollower::follow() {
    Account* account = m_controller.account();
    if (account && account->changedElsewhere()) {
        account->reload();
        // Off until readKleos brings the new account's answer, so the former user's setting does
        // not carry over.
        m_controller.setKleosEnabled(false);
        if (account->signedIn()) {
            readKleos();
            // The kept dictation first: one already inserted is filed again, with its audio,
            // before the flush lists the folder (see PillProcess::_startUp).
            try {
                m_controller.loadKept();
            } catch (const std::exception&) {
            }
            detach(m_controller.outbox()->flush());
        }
        if (!m_controller.hasKept())
            m_controller.setPhase(Phase::idle);
        else
            m_controller.offerKept();
    }
    // Any difference counts, an older time too, as when a copy is restored.
    if (configStamp() == m_stamp) return;
    m_stamp = configStamp();
    // The pill says why in the user's language; the journal keeps the detail.
    const auto note = [](const Failure& failure) {
        Journal::note("journal.txt", journalTime() + "\n  ERREUR (réglages) : " + failure.journalText());
    };
    // Must be called from inside a catch block, because it reads the current exception.
    const auto failed = [this, &note] {
        const Failure failure(std::current_exception());
        note(failure);
        m_controller.setPhase(Phase::error, orvane::tr().msgSettings(failure.reason()));
    };
    std::optional<AppConfig> config;
    try {
        config = AppConfig::load();
    } catch (const ConfigError& e) {
        // Nothing of the file is applied: the settings applied last stay in force.
        note(Failure(std::current_exception()));
        m_controller.setPhase(Phase::error, orvane::tr().msgSettings(errorText(e) + QLatin1Char(' ') +
                                                                     orvane::tr().configPreviousKept()));
        return;
    } catch (...) {
        failed();
        return;
    }
    try {
        applyConfig(*config);
        const Phase phase = m_controller.phase();
        // A dictation in progress keeps its phase. An error is cleared only if no kept dictation
        // or lost connection stands behind it, such as one left by an earlier faulty
        // configuration.
        if (phase == Phase::idle || (phase == Phase::error && !m_controller.hasKept() && !m_controller.offline()))
            m_controller.setPhase(Phase::idle);
    } catch (...) {
        failed();
    }
}

}  // namespace orvane
