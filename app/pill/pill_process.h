#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/future.h"
#include "pill/dictation_controller.h"

class QWidget;

namespace orvane {

class DictationKeys;
class NetworkWatchdog;
class PanelLauncher;
class PillTray;
class PillWindow;
class SecretProtector;
class SettingsFollower;
class ShortcutBindings;
class TextActions;
class TextInserter;
struct Platform;

// The pill process put together: the dictation controller, the shortcuts, the following of
// the settings files, the text actions, the network watchdog, the tray and the pill window,
// and their start-up and end.
class PillProcess : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        Platform& platform;
        PanelLauncher& panels;
        DictationController::SpeechFactory speech;  // empty: the real speech client
        // Protects the session's refresh token; empty: the platform's keyring.
        std::shared_ptr<SecretProtector> protector = {};
    };

    // Shows the pill in `window` (the runner's pill window, or any widget in tests).
    // `selfTest`: three short dictations at start, nothing inserted or filed, instead of
    // opening the settings window.
    PillProcess(QWidget* window, Dependencies deps, bool selfTest = false);
    ~PillProcess() override;

    // Start-up: data folder, saved pill position, configuration, account, tray,
    // shortcuts, sound wake, microphone warm-up, idle pill, watchdog, outbox, kept
    // dictation, then the settings window (or the self-test). A failure shows
    // "Could not start: <reason>".
    Future<void> start();

    // Ends the process: closes the settings window and a correction window, hides the tray
    // and exits with code 0 on the next turn of the event loop.
    Future<void> quit();

    // Starts the settings process (or brings its window forward).
    void openPanel();

    DictationController& controller() { return *m_controller; }
    TextActions& textActions() { return *m_textActions; }
    SettingsFollower& follower() { return *m_follower; }
    NetworkWatchdog& watchdog() { return *m_watchdog; }
    const ShortcutBindings& shortcuts() const { return *m_shortcuts; }
    DictationKeys& dictationKeys() { return *m_keys; }
    PillWindow& window() { return *m_window; }

    // Exit code asked for by quit(); by default QCoreApplication::exit.
    std::function<void(int)> onQuit;

private:
    Future<void> _startUp();
    Future<void> _selfTest();
    Future<void> _signInLocalUser();

    Platform& m_platform;
    PanelLauncher& m_panels;
    std::shared_ptr<SecretProtector> m_protector;
    bool m_selfTest;
    std::unique_ptr<TextInserter> m_inserter;
    std::unique_ptr<DictationController> m_controller;
    std::unique_ptr<DictationKeys> m_keys;
    std::unique_ptr<ShortcutBindings> m_shortcuts;
    std::unique_ptr<SettingsFollower> m_follower;
    std::unique_ptr<TextActions> m_textActions;
    std::unique_ptr<NetworkWatchdog> m_watchdog;
    std::unique_ptr<PillTray> m_tray;
    std::unique_ptr<PillWindow> m_window;
    QTimer* m_wakeTimer;
    Lifetime m_lifetime;  // last: dies first
};

// The pill process, once its instance lock is held: releases any shortcut left registered,
// runs the pill in `window` (the runner's pill window, shown) until the user quits, and
// returns the exit code.
int runPill(Platform& platform, bool selfTest, QWidget* window);

}  // namespace orvane
