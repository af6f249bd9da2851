// Following the settings process: the configuration and the session files, the three
// global shortcuts, the tray, the end of the process; and the text actions: correction,
// paste-last and copy.

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "core/read_file.h"
#include "input/shortcut.h"
#include "input/text_inserter.h"
#include "pill/asset_path.h"
#include "pill/dictation_controller.h"
#include "pill/journal.h"
#include "pill/panel_launcher.h"
#include "pill/status_strip.h"
#include "platform/platform.h"
#include "settings/l10n.h"
#include "speech/outbox.h"

namespace orvane {

// The timers stop first, so none of them fires into a controller that is being taken apart.
DictationController::~DictationController() {
    // Disposal: the shortcuts, the tray and the recorder are released with the pill.
    m_maximumTimer.stop();
    m_dismissTimer.stop();
    m_watchdog.stop();
    m_wakeTimer.stop();
    // The registered actions capture this object, so they must be gone before it is.
    if (m_platform.hotkeys) m_platform.hotkeys->unregisterAll();
    // A destructor cannot wait for the recorder, so the stop is started and left to finish by
    // itself.
    if (m_platform.recorder && m_platform.recorder->isRecording()) detach(m_platform.recorder->stop());
    if (m_session) m_session->abort();
    // The tray icon does not own its context menu, so both are deleted here, the icon first
    // because it still refers to the menu.
    delete m_tray;
    delete m_trayMenu;
}

// --- tray ----------------------------------------------------------------------------

void DictationController::setUpTray() {
    // A repeated call keeps the existing icon, so the activation handler is connected once.
    if (m_tray) return;
    m_tray = new QSystemTrayIcon(QIcon(assetPath(QStringLiteral("tray.ico"))));
    m_tray->setToolTip(QStringLiteral("orvane"));
    // Trigger is a plain click. The context menu needs no handling here, since Qt opens it by
    // itself.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) _openPanel();
    });
    m_tray->show();
}

// Builds a new menu instead of editing the old one, because its texts depend on the language.
// _applyConfig calls this right after changing the language; before setUpTray has run it does
// nothing.
void DictationController::refreshTrayMenu() {
    if (!m_tray) return;
    auto* menu = new QMenu();
    const AppLocalizations& t = orvane::tr();
    QAction* settings = menu->addAction(t.traySettings());
    // The handler compares this data and not the label, which changes with the language.
    settings->setData(QStringLiteral("settings"));
    menu->addSeparator();
    QAction* quit = menu->addAction(t.pillQuit());
    quit->setData(QStringLiteral("quit"));
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (action->data().toString() == QLatin1String("quit")) detach(_quit());
        else _openPanel();
    });
    // The new menu is installed before the old one is deleted, so the icon is not left pointing at
    // a deleted menu.
    m_tray->setContextMenu(menu);
    delete m_trayMenu;
    m_trayMenu = menu;
}

// Closes what the user can see before ending the process: the settings window, a running
// correction, the tray icon.
Future<void> DictationController::_quit() {
    const auto alive = m_lifetime.token();
    if (m_platform.settingsWindow) m_platform.settingsWindow->close();
    m_panels.killCorrection();
    if (m_tray) m_tray->hide();
    // Gives the event loop a turn, so the menu handler that led here has returned before the exit.
    // The controller may be gone by then, hence the token.
    co_await nextTurn();
    if (!alive) co_return;
    if (onQuit) onQuit(0);
    else QCoreApplication::exit(0);
}

// --- configuration -------------------------------------------------------------------

std::optional<std::filesystem::file_time_type> DictationController::_configStamp() {
    // The error-code overload turns a missing or unreadable file into an empty stamp instead of an
    // exception. Two empty stamps compare equal, so a file that stays missing does not cause a
    // reload.
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(AppConfig::file(), error);
    if (error) return std::nullopt;
    return stamp;
}

// Adopts a configuration: language and tray menu first, then uploads, microphone and shortcuts.
// The previous one is copied beforehand to tell whether the shortcuts changed. A taken dictation
// shortcut throws, and by then the rest of the configuration is already in use.
Future<void> DictationController::_applyConfig(AppConfig config) {
    const std::optional<AppConfig> previous = m_config;
    m_config = config;
    useLanguage(config.uiLanguage());
    refreshTrayMenu();
    // The token source holds a raw pointer, so m_uploads must be rebuilt if m_backend is ever
    // replaced.
    Backend* backend = m_backend.get();
    m_uploads = m_speechFactory(config, [backend] { return backend->speechToken(); });

    // Cleared before the search: if the configured microphone is not among the connected ones,
    // both stay empty and no stale device is used.
    m_deviceId.clear();
    m_deviceLabel.clear();
    if (!config.microphone().empty()) {
        for (const AudioInputDevice& device : m_platform.recorder->inputDevices()) {
            if (device.id == config.microphone()) {
                m_deviceId = device.id;
                m_deviceLabel = device.label;
                break;
            }
        }
    }

    const QString hotkey = QString::fromStdString(config.hotkey());
    const QString pasteLast = QString::fromStdString(config.pasteLastHotkey());
    const QString correct = QString::fromStdString(config.correctHotkey());
    // Unchanged shortcuts stay registered and just have their labels rebuilt, as the language may
    // differ. An empty paste or correction label means that shortcut could not be registered, so
    // it is left empty.
    if (previous && previous->hotkey() == config.hotkey() && previous->pasteLastHotkey() == config.pasteLastHotkey() &&
        previous->correctHotkey() == config.correctHotkey()) {
        m_hotkeyLabel = Shortcut::label(hotkey);
        if (!m_pasteLabel.isEmpty()) m_pasteLabel = Shortcut::label(pasteLast);
        if (!m_correctLabel.isEmpty()) m_correctLabel = Shortcut::label(correct);
        co_return;
    }
    HotkeyService& hotkeys = *m_platform.hotkeys;
    // Released before the checks below, so that the pill's own old registrations do not make a
    // shortcut look taken.
    hotkeys.unregisterAll();
    m_hotkeyLabel = Shortcut::label(hotkey);
    m_pasteLabel.clear();
    m_correctLabel.clear();
    // The dictation shortcut is the one that must work: if it is taken this throws, and
    // _followSettings shows the reason. The other two are optional.
    if (!Shortcut::isFree(hotkey, hotkeys))
        throw StateError(orvane::tr().msgShortcutTaken(m_hotkeyLabel).toStdString());
    const auto registerShortcut = [&hotkeys](const QString& text, std::function<void()> action) {
        const HotkeyRegistration r = Shortcut::parse(text);
        return hotkeys.registerHotkey(r.modifierBits(), r.virtualKey, std::move(action));
    };
    // Registered ahead of the other two, so it has first claim on its keys.
    registerShortcut(hotkey, [this] { detach(_toggle()); });
    try {
        if (Shortcut::isFree(pasteLast, hotkeys) && registerShortcut(pasteLast, [this] { detach(_pasteLast()); }))
            m_pasteLabel = Shortcut::label(pasteLast);
    } catch (const std::exception&) {
        // A paste-last shortcut that cannot be used is simply not offered.
    }
    // As with paste-last, a failure leaves the label empty and the rest of the configuration
    // stands.
    try {
        if (Shortcut::isFree(correct, hotkeys) && registerShortcut(correct, [this] { detach(_correct()); }))
            m_correctLabel = Shortcut::label(correct);
    } catch (const std::exception&) {
    }
}

// Asks without waiting. A failed request counts as not enabled, and the continuation holds a copy
// of the future so that it can read the result.
void DictationController::_readKleos() {
    if (!m_backend) return;
    const auto alive = m_lifetime.token();
    Future<bool> enabled = m_backend->kleosEnabled();
    enabled.then([this, alive, enabled] {
        if (!alive) return;
        m_kleosEnabled = !enabled.hasError() && enabled.get();
    });
}

// Picks up what the settings process changed, in two independent steps: the account's session,
// then the configuration file.
Future<void> DictationController::_followSettings() {
    const auto alive = m_lifetime.token();
    if (m_account && m_account->changedElsewhere()) {
        m_account->reload();
        // The old answer belonged to the previous session, so it is withdrawn until _readKleos has
        // a new one.
        m_kleosEnabled = false;
        if (m_account->signedIn()) {
            _readKleos();
            detach(m_outbox->flush());
            try {
                _loadKept();
            } catch (const std::exception&) {
            }
        }
        if (!m_kept) _set(Phase::idle);
        else _set(Phase::error, orvane::tr().msgKeptPressToInsert(m_hotkeyLabel));
    }
    const auto stamp = _configStamp();
    if (stamp == m_stamp) co_return;
    // Stored before loading, so a faulty configuration is reported once and not tried again until
    // the file changes.
    m_stamp = stamp;
    std::exception_ptr error;
    try {
        co_await _applyConfig(AppConfig::load());
        if (!alive) co_return;
        // Clears an earlier settings error but leaves a running dictation, a kept dictation's
        // message and the offline message in place.
        if (m_phase == Phase::idle || (m_phase == Phase::error && !m_kept && !m_offline)) _set(Phase::idle);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) _set(Phase::error, orvane::tr().msgSettings(_reason(error)));
}

// --- text actions --------------------------------------------------------------------

Future<void> DictationController::_pasteLast() {
    // Comes before the checks, so it also applies to a key press that inserts nothing.
    m_inserter->keepMenuBarClosed();
    if (!m_lastText || !_resting()) co_return;
    co_await _insert(*m_lastText);
}

Future<void> DictationController::_copyLast() {
    const auto alive = m_lifetime.token();
    if (!m_lastText) co_return;
    co_await m_platform.clipboard->setText(m_lastText->toStdString());
    if (!alive) co_return;
    _set(Phase::done, orvane::tr().msgCopied());
    dismissAfter(std::chrono::seconds(2));
}

// Replaces a selected word: copies the selection, lets the user correct it in a separate process,
// reads the answer from correction.json and inserts it. m_correcting blocks a second run until
// that process has ended, so an exit before then has to clear it.
Future<void> DictationController::_correct() {
    m_inserter->keepMenuBarClosed();
    if (!_resting() || m_correcting || !m_account || !m_account->signedIn()) co_return;
    const auto alive = m_lifetime.token();
    m_correcting = true;
    std::exception_ptr error;
    try {
        // The shortcut's modifiers are usually still down at this point, so the copy waits for
        // their release.
        co_await m_inserter->waitForModifiersReleased();
        if (!alive) co_return;
        // The application in front, told apart by the process owning the focused element.
        const auto front = [this] {
            const std::optional<RawFocus> focus = m_platform.focus->read();
            return focus ? focus->processName : std::string();
        };
        // Noted before the correction window takes the focus, to recognise the application when it
        // comes back.
        const std::string noted = front();
        QElapsedTimer clock;
        clock.start();
        const QString selection = (co_await m_inserter->copySelection()).trimmed();
        if (!alive) co_return;
        _log("journal.txt", journalTime() + "\n  CORRECTION : sélection de " + std::to_string(selection.size()) +
                                " caractère(s) lue en " + std::to_string(clock.elapsed()) + " ms");
        // The size is counted after trimming, in UTF-16 units: 80 is accepted, 81 refused. An
        // inner line break is refused at any length.
        if (selection.isEmpty() || selection.size() > 80 || selection.contains(QLatin1Char('\n'))) {
            m_correcting = false;
            _set(Phase::error, orvane::tr().msgSelectWordFirst(m_correctLabel));
            co_return;
        }
        const std::filesystem::path file = dataFile("correction.json");
        // Removes an earlier answer, so a file found afterwards comes from this correction.
        std::filesystem::remove(file);
        m_inserter->allowNextWindowInFront();
        co_await m_panels.runCorrection(selection);
        if (!alive) co_return;
        m_correcting = false;
        const std::optional<std::string> content = readFileIfExists(file);
        // No file means that no correction was given; the run ends without a message.
        if (!content) co_return;
        std::filesystem::remove(file);
        const auto json = nlohmann::json::parse(*content);
        const QString text = QString::fromStdString(json.at("text").get<std::string>());
        const std::string language = json.at("language").get<std::string>();
        // Runs alongside the insertion, which does not depend on it. A failure goes to the journal
        // alone, and the inner handlers keep a failing log write from escaping the continuation.
        Future<void> improve = m_backend->improveLexicon(language);
        improve.then([improve] {
            if (!improve.hasError()) return;
            try {
                std::rethrow_exception(improve.error());
            } catch (const std::exception& e) {
                try {
                    _log("journal.txt", journalTime() + "\n  LEXIQUE : " + e.what());
                } catch (...) {
                }
            } catch (...) {
            }
        });
        // Reads the focus up to 20 times, 50 ms apart, about one second in all. A match on the
        // third reading has cost two pauses, 100 ms.
        bool inFront = false;
        for (int i = 0; i < 20 && !inFront; ++i) {
            inFront = front() == noted;
            if (!inFront) {
                co_await delay(std::chrono::milliseconds(50));
                if (!alive) co_return;
            }
        }
        // Stored before the phase is checked, so paste-last offers the corrected text even if a
        // dictation has started meanwhile.
        m_lastText = text;
        if (!_resting()) co_return;
        if (inFront) {
            co_await delay(std::chrono::milliseconds(150));
            if (!alive) co_return;
            if (m_config && m_config->insertMode() == "type") m_inserter->type(text);
            else co_await m_inserter->paste(text);
            if (!alive) co_return;
            _set(Phase::done, orvane::tr().msgCorrected());
            dismissAfter(std::chrono::seconds(2));
        } else {
            // The original application did not return to the front, so nothing is inserted; the
            // text stays available for ten seconds in this phase, and afterwards through
            // paste-last.
            _set(Phase::ready);
            dismissAfter(std::chrono::seconds(10));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    m_correcting = false;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            try {
                _log("journal.txt", journalTime() + "\n  ERREUR (correction) : " + e.what());
            } catch (...) {
            }
        } catch (...) {
        }
        // Shown only while resting, so the message does not replace the display of a dictation in
        // progress.
        if (_resting()) _set(Phase::error, orvane::tr().msgCouldNotCorrect(_reason(error)));
    }
}

}  // namespace orvane
