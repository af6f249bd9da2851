#include "pill/pill_process.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "cloud/account.h"
#include "cloud/account_exception.h"
#include "cloud/environment.h"
#include "config/app_config.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "handoff/panel_launcher.h"
#include "input/text_inserter.h"
#include "l10n/l10n.h"
#include "pill/dictation_keys.h"
#include "pill/failure.h"
#include "pill/journal.h"
#include "pill/network_watchdog.h"
#include "pill/pill_position.h"
#include "pill/pill_tray.h"
#include "pill/pill_window.h"
#include "pill/settings_follower.h"
#include "pill/shortcut_bindings.h"
#include "pill/text_actions.h"
#include "platform/platform.h"
#include "speech/outbox.h"
#include "speech/sound_wake.h"

namespace orvane {

PillProcess::PillProcess(QWidget* window, Dependencies deps, bool selfTest)
    : m_platform(deps.platform),
      m_panels(deps.panels),
      m_protector(std::move(deps.protector)),
      m_selfTest(selfTest),
      m_inserter(std::make_unique<TextInserter>(*deps.platform.keys, *deps.platform.clipboard)),
      m_controller(std::make_unique<DictationController>(deps.platform, *m_inserter, std::move(deps.speech))),
      m_wakeTimer(new QTimer(this)) {
    DictationController& controller = *m_controller;
    controller.setLoadsKept(!selfTest);
    m_keys = std::make_unique<DictationKeys>(controller, *m_platform.hotkeys);
    m_shortcuts = std::make_unique<ShortcutBindings>(
        *m_platform.hotkeys,
        ShortcutBindings::Actions{[this] { m_keys->pressed(); }, [this] { detach(m_textActions->pasteLast()); },
                                  [this] { detach(m_textActions->correct()); },
                                  [this](std::uint16_t key) { m_inserter->shortcutPressed(key); },
                                  [this] { m_keys->released(); }});
    m_follower = std::make_unique<SettingsFollower>(controller, *m_shortcuts);
    m_textActions = std::make_unique<TextActions>(controller, m_platform, m_panels, *m_inserter, *m_shortcuts);
    m_watchdog = std::make_unique<NetworkWatchdog>(controller, *m_follower);
    m_tray = std::make_unique<PillTray>();
    m_window = std::make_unique<PillWindow>(window, controller,
                                            PillWindow::Requests{[this] { openPanel(); }, [this] { detach(quit()); },
                                                                 [this] { detach(m_textActions->copyLast()); }});
    connect(&controller, &DictationController::panelWanted, this, &PillProcess::openPanel);
    connect(&controller, &DictationController::connectionCheckWanted, this, [this] { detach(m_watchdog->check()); });
    connect(m_follower.get(), &SettingsFollower::applied, m_tray.get(), &PillTray::refreshMenu);
    connect(m_tray.get(), &PillTray::settingsWanted, this, &PillProcess::openPanel);
    connect(m_tray.get(), &PillTray::quitWanted, this, [this] { detach(quit()); });
    m_wakeTimer->setInterval(1000);
    connect(m_wakeTimer, &QTimer::timeout, this, [] { SoundWake::update(); });
}

PillProcess::~PillProcess() {
    // The shortcuts, the tray and the recorder are released with the pill.
    m_wakeTimer->stop();
    m_watchdog->stop();
}

void PillProcess::openPanel() {
    // The permission has to be given before the launcher runs, since it concerns the next window
    // to come to the front.
    m_inserter->allowNextWindowInFront();
    m_panels.openSettings();
}

Future<void> PillProcess::start() {
    if (const std::exception_ptr error = co_await m_lifetime.guard(failureOf(_startUp()))) {
        m_controller->setSelfTesting(false);
        const Failure failure(error);
        // The pill says why in the user's language; the journal keeps the detail.
        Journal::note("journal.txt", journalTime() + "\n  ERREUR (démarrage) : " + failure.journalText());
        m_controller->setPhase(Phase::error, orvane::tr().msgCouldNotStart(failure.reason()));
    }
}

Future<void> PillProcess::_startUp() {
    std::filesystem::create_directories(dataFolder());
    QWidget* window = m_window->view() ? m_window->view()->window() : nullptr;
    if (auto anchor = PillPosition::load(window ? window->devicePixelRatioF() : 1.0))
        m_window->placement().setAnchor(anchor);
    const AppConfig config = AppConfig::load();
    DictationController& controller = *m_controller;
    controller.openAccount(config, m_protector);
    co_await m_lifetime.guard(_signInLocalUser());
    m_tray->show();
    m_follower->applyConfig(config);
    SoundWake::use(m_platform.sound.get(), m_platform.idle.get());
    SoundWake::update();
    m_wakeTimer->start();
    // A microphone missing at start (unplugged, a dock not yet attached) stops nothing else:
    // the pill says so, and the next dictation opens the device again.
    if (const std::exception_ptr microphone = co_await m_lifetime.guard(failureOf(controller.warmUpMicrophone()))) {
        const Failure failure(microphone);
        Journal::note("journal.txt", journalTime() + "\n  ERREUR (micro) : " + failure.journalText());
        controller.setPhase(Phase::error, orvane::tr().msgMicrophoneUnavailable(failure.reason()));
    } else
        controller.setPhase(Phase::idle);
    m_watchdog->start();
    if (controller.account()->signedIn()) {
        m_follower->readKleos();
        // A dictation inserted before a crash is filed again, with its audio, before the
        // flush lists the folder, which may hold the sidecar of a filing the crash cut short.
        controller.loadKept();
        detach(controller.outbox()->flush());
    }
    if (m_selfTest)
        co_await m_lifetime.guard(_selfTest());
    else
        openPanel();
}

Future<void> PillProcess::_selfTest() {
    DictationController& controller = *m_controller;
    controller.setSelfTesting(true);
    // Each round toggles dictation on, waits 2.5 s, toggles it off and waits 2 s more, so the
    // three rounds take at least 13.5 s.
    for (int i = 0; i < 3; ++i) {
        co_await m_lifetime.guard(controller.toggle());
        co_await m_lifetime.guard(delay(std::chrono::milliseconds(2500)));
        co_await m_lifetime.guard(controller.toggle());
        co_await m_lifetime.guard(delay(std::chrono::milliseconds(2000)));
    }
    controller.setSelfTesting(false);
}

// The local stand-in cloud has no accounts of its own: a development run names one in
// ORVANE_LOCAL_USER ("email:password"), created on first use. Only for the environment "local".
Future<void> PillProcess::_signInLocalUser() {
    Account& account = *m_controller->account();
    const QString user = qEnvironmentVariable("ORVANE_LOCAL_USER");
    const qsizetype colon = user.indexOf(QLatin1Char(':'));
    // colon is -1 without a separator and 0 with an empty email, and both end here. The text is
    // split at the first colon, so a password may contain more of them: "a:b:c" gives "a" and
    // "b:c".
    if (account.environment().name() != "local" || account.signedIn() || colon <= 0) co_return;
    const std::string email = user.left(colon).toStdString();
    const std::string password = user.mid(colon + 1).toStdString();
    bool exists = false;
    try {
        co_await m_lifetime.guard(account.signUp(email, password));
    } catch (const AccountException& e) {
        // Only an address already in use leads on to signIn(). After a successful sign-up, or any
        // other failure, the method ends below.
        exists = e.kind() == AccountError::emailInUse;
    } catch (const std::exception&) {
    }
    if (!exists) co_return;
    try {
        co_await m_lifetime.guard(account.signIn(email, password));
    } catch (const std::exception&) {
        // The pill then offers "Log in".
    }
}

Future<void> PillProcess::quit() {
    if (m_platform.panelWindow) m_platform.panelWindow->close();
    m_panels.killCorrection();
    m_tray->hide();
    // Waiting one turn lets the event loop deal with the closing and hiding above before the exit
    // is asked for.
    co_await m_lifetime.guard(nextTurn());
    if (onQuit)
        onQuit(0);
    else
        QCoreApplication::exit(0);
}

int runPill(Platform& platform, bool selfTest, QWidget* window) {
    try {
        // A failure to release old shortcuts is ignored, so it does not keep the pill from
        // starting.
        platform.hotkeys->unregisterAll();
    } catch (const std::exception&) {
    }
    ProcessPanelLauncher panels;
    auto pill = std::make_unique<PillProcess>(window, PillProcess::Dependencies{platform, panels, {}}, selfTest);
    pill->onQuit = [](int code) { QCoreApplication::exit(code); };
    detach(pill->start());
    const int code = QApplication::exec();
    // The pill is destroyed here, after the event loop has ended but while the launcher and the
    // platform it refers to still exist.
    pill.reset();
    return code;
}

}  // namespace orvane
