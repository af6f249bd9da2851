#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/future.h"
#include "input/focused_element.h"
#include "pill/pill_placement.h"
#include "pill/pill_state.h"
#include "pill/status_strip.h"
#include "settings/app_config.h"
#include "speech/dictation_result.h"
#include "speech/dictation_session.h"
#include "speech/speech_client.h"

class QSystemTrayIcon;
class QMenu;
class QWidget;

namespace orvane {

class Account;
class Backend;
class Outbox;
class PanelLauncher;
class SecretProtector;
class StatusStrip;
class TextInserter;
struct Platform;

// The state of the pill: one dictation at a time, from the shortcut press that starts it to
// the text that lands in the user's application, every failure turned into a message with,
// where possible, a kept copy of the dictation that can be retried; the following of the
// settings process's files, the shortcuts and the tray; correction, paste-last and copy.
//
// Everything runs on the event loop; operations interleave only where they await. Flags
// (`_failing`) and phase re-checks after every await keep them apart.
class DictationController : public QObject {
    Q_OBJECT
public:
    // Opens a live upload per segment for a configuration; by default a SpeechClient.
    using SpeechFactory = std::function<DictationSession::Uploads(const AppConfig&, SpeechClient::TokenSource)>;

    struct Dependencies {
        Platform& platform;
        PanelLauncher& panels;
        SpeechFactory speech;  // empty: the real speech client
        // Protects the session's refresh token; empty: the platform's keyring.
        std::shared_ptr<SecretProtector> protector = {};
    };

    // Shows the pill in `window` (the runner's pill window, or any widget in tests).
    DictationController(QWidget* window, Dependencies deps, bool selfTest = false);
    ~DictationController() override;

    // --- dictation -------------------------------------------------------------------
    Future<void> _init();
    Future<void> _toggle();
    Future<void> _start();
    Future<void> _stop();
    Future<void> _cancel();
    Future<void> _retry();
    Future<void> _deliver(DictationResult result, std::string audio, QElapsedTimer stopwatch);
    Future<std::optional<FocusedElement>> _insert(QString text);
    Future<void> _fail(std::exception_ptr error);
    static bool _isNetwork(std::exception_ptr error);
    void _keep(std::optional<std::string> audio, DictationProgress progress = {});
    void _loadKept();
    void _dismiss();
    std::string _saveRecording(std::string_view audio);
    Future<void> _watchNetwork();
    Future<bool> _online();
    void _resetConnections();
    static QString _reason(std::exception_ptr error);
    void _openPanel();
    void _set(Phase phase, QString message = {});
    bool _resting() const;

    // --- settings, hotkeys and tray --------------------------------------------------
    Future<void> _applyConfig(AppConfig config);
    static std::optional<std::filesystem::file_time_type> _configStamp();
    Future<void> _followSettings();
    void _readKleos();
    Future<void> _quit();

    // --- text actions ----------------------------------------------------------------
    Future<void> _correct();
    Future<void> _pasteLast();
    Future<void> _copyLast();

    // --- read access (tests, benchmarks) ---------------------------------------------
    Phase phase() const { return m_phase; }
    const QString& message() const { return m_message; }
    bool hasKept() const { return m_kept.has_value(); }
    const std::optional<QString>& lastText() const { return m_lastText; }
    const QString& hotkeyLabel() const { return m_hotkeyLabel; }
    const QString& pasteLabel() const { return m_pasteLabel; }
    const QString& correctLabel() const { return m_correctLabel; }
    std::optional<qint64> micStartMs() const { return m_micStartMs; }
    Account* account() const { return m_account.get(); }
    Backend* backend() const { return m_backend.get(); }
    StatusStrip* strip() const { return m_strip; }
    PillPlacement& placement() { return m_placement; }
    const std::optional<AppConfig>& config() const { return m_config; }
    // Exit code asked for by _quit; the entry ends the process with it.
    std::function<void(int)> onQuit;
    // Called after every phase change (tests and benchmarks).
    std::function<void(Phase)> onPhase;

    static constexpr std::chrono::seconds maximumDictation{600};
    static constexpr std::chrono::milliseconds streamEndWait{1000};
    static constexpr std::chrono::seconds resultWait{70};
    static constexpr int retryChunk = 3200;
    static constexpr std::size_t keepThreshold = 32000;
    static constexpr std::chrono::seconds watchdogPeriod{3};

private:
    PillState viewState() const;
    void _onChunk(const std::uint8_t* data, std::size_t size);
    void dismissAfter(std::chrono::milliseconds delay);
    void setUpTray();
    void refreshTrayMenu();
    Future<void> stopRecorder();
    void timingLine(const DictationResult& result, qint64 elapsedMs, std::size_t textLength,
                    const std::optional<FocusedElement>& element);
    void kleosTimingLine(const DictationResult& result, qint64 elapsedMs);
    std::optional<std::string> uid() const;
    Future<void> signInLocalUser();

    QPointer<QWidget> m_window;
    Platform& m_platform;
    PanelLauncher& m_panels;
    SpeechFactory m_speechFactory;
    std::shared_ptr<SecretProtector> m_protector;
    std::unique_ptr<TextInserter> m_inserter;
    QPointer<StatusStrip> m_strip;
    PillPlacement m_placement;

    Phase m_phase = Phase::idle;
    QString m_message;
    bool m_failing = false;
    bool m_selfTest = false;
    bool m_selfTesting = false;
    bool m_offline = false;
    int m_networkMisses = 0;
    std::optional<std::string> m_kept;
    DictationProgress m_keptProgress;
    std::optional<QString> m_lastText;
    bool m_kleosEnabled = false;
    QString m_hotkeyLabel, m_pasteLabel, m_correctLabel;
    std::array<double, levelCount> m_levels{};
    std::optional<qint64> m_micStartMs;
    std::string m_micName;
    std::optional<bool> m_micKeptAwake;
    std::string m_startNote;
    std::optional<AppConfig> m_config;
    std::optional<std::filesystem::file_time_type> m_stamp;
    std::string m_deviceId;
    std::string m_deviceLabel;
    bool m_feeding = false;

    std::unique_ptr<Account> m_account;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Outbox> m_outbox;
    DictationSession::Uploads m_uploads;  // the current speech client's
    std::unique_ptr<DictationSession> m_session;
    std::string m_audio;
    std::shared_ptr<Promise<void>> m_streamDone;
    QElapsedTimer m_startClock;
    QElapsedTimer m_levelClock;

    QTimer m_maximumTimer;
    QTimer m_dismissTimer;
    QTimer m_wakeTimer;
    QTimer m_watchdog;
    bool m_watching = false;
    bool m_correcting = false;

    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;

    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
