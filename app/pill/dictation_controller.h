#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/app_config.h"
#include "core/future.h"
#include "input/focused_element.h"
#include "pill/pill_state.h"
#include "speech/dictation_result.h"
#include "speech/dictation_session.h"
#include "speech/kept_dictation.h"
#include "speech/speech_client.h"

namespace orvane {

class Account;
class Backend;
class Outbox;
class SecretProtector;
class TextInserter;
struct Platform;

// One dictation at a time, from the shortcut press that starts it to the text that lands in
// the user's application; every failure turned into a message with, where possible, a kept
// copy of the dictation that can be retried. The one owner of the pill's phase: the other
// parts of the pill process ask it to change (setPhase) and the view follows stateChanged.
//
// Owns the process's Account, Backend and Outbox and the current DictationSession.
// Everything runs on the event loop; operations interleave only where they await. The
// `m_failing` flag and phase re-checks after every await keep them apart.
class DictationController : public QObject {
    Q_OBJECT
public:
    // Opens a live upload per segment for a configuration; by default a SpeechClient.
    using SpeechFactory = std::function<DictationSession::Uploads(const AppConfig&, SpeechClient::TokenSource)>;

    DictationController(Platform& platform, TextInserter& inserter, SpeechFactory speech);
    ~DictationController() override;

    // Creates the Account, Backend and Outbox of the environment the configuration names.
    void openAccount(const AppConfig& config, std::shared_ptr<SecretProtector> protector);
    // The settings a dictation uses: insertion mode, microphone, speech client, ...
    void useConfig(const AppConfig& config);

    // --- commands ------------------------------------------------------------------------
    // The dictation shortcut: stops a recording, retries a kept dictation, starts one, or
    // asks for the settings window when nobody is signed in.
    Future<void> toggle();
    Future<void> start();
    Future<void> stop();
    Future<void> cancel();
    Future<void> retry();
    // What became of a text handed to insert().
    struct Insertion {
        enum class Outcome {
            held,     // not put anywhere: no text field in front; the pill offers it
            refused,  // not put anywhere: the window in front takes no keys from us
            placed,   // pasted or typed (where the field can be read, checked afterwards)
        };
        // The focused element read before, none when it could not be read.
        std::optional<FocusedElement> element;
        Outcome outcome = Outcome::placed;

        bool placed() const { return outcome == Outcome::placed; }
    };

    // Inserts `text` where the focus is; offers it in the pill instead when no text field
    // has the focus or the window in front refuses our keys. Where the field's text can be
    // read, a check that the text arrived follows, not awaited: the pill says "Processing…"
    // meanwhile (resting: a shortcut then is served at once, and the check given up) and
    // "Inserted" once the field shows the text; otherwise it offers the text again.
    Future<Insertion> insert(QString text);
    // Ends the dictation in the error phase (the kept audio and the message).
    Future<void> fail(std::exception_ptr error);
    // Discards a kept dictation and returns to idle.
    void dismiss();
    // Loads the kept dictation of the signed-in account, if any, and offers it.
    void loadKept();
    // Shows the kept dictation: its text when it is transcribed whole (the shortcut inserts
    // it), else the offer to send it again.
    void offerKept();
    // The text of a transcribed kept dictation handed over without inserting it (Copy): it
    // becomes the last text and is filed like an inserted one.
    Future<void> handOverWaiting();

    // --- the connection ------------------------------------------------------------------
    // The connection went away while recording: the recording goes on to disk, nothing more
    // is sent, and the stop keeps the dictation with what was transcribed before.
    void recordOffline(std::exception_ptr why);
    // A probe failed: the next return of the connection may transcribe a kept dictation.
    void connectionLost() { m_backgroundTried = false; }
    // The connection is back after a network failure: a kept dictation is transcribed in the
    // background (once per loss of the connection), its text then waiting for the shortcut.
    void connectionRestored();
    // Opens and closes the microphone once, so that the first dictation does not wait for it.
    Future<void> warmUpMicrophone();
    // Replaces the connections of the account, the backend and the speech client.
    void resetConnections();

    void setPhase(Phase phase, QString message = {});
    // Returns to idle after `delay`, unless the phase changes first.
    void dismissAfter(std::chrono::milliseconds delay);

    // What the pill's view shows for the labels of the two shortcuts it names.
    void setShortcutLabels(QString hotkey, QString pasteLast);
    void setKleosEnabled(bool enabled) { m_kleosEnabled = enabled; }
    // While set, dictations are made but neither inserted nor filed (the self-test).
    void setSelfTesting(bool selfTesting) { m_selfTesting = selfTesting; }
    // Whether a kept dictation is loaded from disk (not during the self-test run).
    void setLoadsKept(bool loads) { m_loadsKept = loads; }
    void setLastText(QString text) { m_lastText = std::move(text); }
    // The dictation under way is held by the shortcut: the pill says how to end it.
    void setHoldHint(bool shown);
    void clearOffline() { m_offline = false; }

    // --- state ---------------------------------------------------------------------------
    Phase phase() const { return m_phase; }
    const QString& message() const { return m_message; }
    // No dictation under way and nothing waiting for an answer of the user.
    bool resting() const;
    // Recording or processing.
    bool busy() const;
    bool hasKept() const { return m_kept.has_value(); }
    // The last failure was blamed on the network.
    bool offline() const { return m_offline; }
    // The dictation under way records without a connection.
    bool recordingOffline() const { return m_recordingOffline; }
    // A kept dictation is being transcribed without the user having asked for it.
    bool transcribingInBackground() const { return m_background; }
    const std::optional<QString>& lastText() const { return m_lastText; }
    // The text of the transcribed kept dictation that waits for the shortcut, if any.
    std::optional<QString> waitingText() const {
        return m_waiting ? std::optional<QString>(QString::fromStdString(m_waiting->text())) : std::nullopt;
    }
    const QString& hotkeyLabel() const { return m_hotkeyLabel; }
    std::optional<qint64> micStartMs() const { return m_micStartMs; }
    const std::optional<AppConfig>& config() const { return m_config; }
    Account* account() const { return m_account.get(); }
    Backend* backend() const { return m_backend.get(); }
    Outbox* outbox() const { return m_outbox.get(); }
    PillState viewState() const;

    static constexpr std::chrono::seconds maximumDictation{600};
    static constexpr std::chrono::milliseconds streamEndWait{1000};
    static constexpr std::chrono::seconds resultWait{70};
    static constexpr int retryChunk = 3200;
    static constexpr std::size_t keepThreshold = 32000;
    // A dictation whose first 1.5 s are digital silence names its microphone as silent.
    static constexpr std::size_t silenceNoticeBytes = 48000;
    // Samples at most this far from zero are digital silence (about -72 dBFS).
    static constexpr int silentSample = 8;

signals:
    // The phase, its message, the labels or the level meter changed.
    void stateChanged();
    // A new phase was entered (also when it equals the previous one).
    void phaseChanged(Phase phase);
    // The user asks for the settings window (signed out and pressed the shortcut).
    void panelWanted();
    // A dictation was kept for want of a connection: whether it is back is worth a look now.
    void connectionCheckWanted();

private:
    Future<void> _startSession();
    Future<void> _stopSession();
    Future<void> _retrySession();
    // Sends what of the kept dictation was not transcribed yet and waits for the result.
    Future<DictationResult> _transcribeKept();
    Future<void> _transcribeInBackground();
    Future<void> _finishInBackground();
    // Delivers the transcribed kept dictation: inserted, or only handed over (Copy).
    Future<void> _deliverWaiting(bool insertText);
    // The stop of a dictation recorded without a connection.
    Future<void> _endOffline(QElapsedTimer stopwatch);
    // Awaits `work`; its failure ends the dictation while the phase is still `during`.
    Future<void> _failUnless(Future<void> work, std::optional<Phase> during);
    Future<void> _deliver(DictationResult result, std::string audio, QElapsedTimer stopwatch, bool insertText = true);
    // Makes sure a placed text arrived in the field read before as `before`, then says so;
    // given up once the phase changes meanwhile.
    Future<void> _confirmArrival(QString text, FocusedElement before, bool typed);
    Future<void> _stopRecorder();
    std::unique_ptr<DictationSession> _newSession(DictationSession::ErrorHandler onError,
                                                  DictationProgress progress = {});
    void _onChunk(const std::uint8_t* data, std::size_t size);
    // The stream ended with a device failure: the dictation ends as a stop would.
    void _onStreamEnd(const std::string& error, const std::shared_ptr<Promise<void>>& done);
    // Ends a dictation that brought no sound at all: nothing is sent, inserted or kept.
    void _endSilent();
    void _keep(std::optional<std::string> audio, DictationProgress progress = {});
    // Files a kept dictation whose text was already handed to the user, and removes its files.
    void _fileDelivered(KeptDictation kept);
    // Writes the audio of the dictation under way to disk once it is long enough to keep.
    void _journal(std::string_view chunk);
    // Stores the progress of the dictation under way, or of the kept one being retried.
    void _saveProgress(bool retrying);
    void _writeTimingLine(const DictationResult& result, qint64 elapsedMs, std::size_t textLength,
                          const std::optional<FocusedElement>& element);
    void _writeKleosTimingLine(const DictationResult& result, qint64 elapsedMs);
    std::string _saveRecording(std::string_view audio);
    std::optional<std::string> _uid() const;

    Platform& m_platform;
    TextInserter& m_inserter;
    SpeechFactory m_speechFactory;

    Phase m_phase = Phase::idle;
    QString m_message;
    bool m_failing = false;
    // A placed text is being checked: the pill waits for the verdict, and is resting.
    bool m_checking = false;
    // Moves at every phase change: a check whose phase has changed meanwhile gives up.
    std::uint64_t m_phaseChanges = 0;
    bool m_selfTesting = false;
    bool m_loadsKept = true;
    bool m_offline = false;
    bool m_recordingOffline = false;
    bool m_background = false;                 // a background transcription runs
    bool m_backgroundTried = false;            // since the connection was last seen lost
    bool m_insertWhenReady = false;            // the shortcut was pressed during it
    std::optional<DictationResult> m_waiting;  // the kept dictation's text, transcribed whole
    bool m_kleosEnabled = false;
    std::optional<std::string> m_kept;
    DictationProgress m_keptProgress;
    std::string m_keptId;       // the kept dictation's identifier for the outbox
    std::string m_dictationId;  // the identifier of the dictation under way
    KeptJournal m_keptJournal;  // its audio on disk while it is recorded and processed
    bool m_journalWanted = false;
    std::optional<QString> m_lastText;
    QString m_hotkeyLabel, m_pasteLabel;
    std::array<double, levelCount> m_levels{};
    std::optional<qint64> m_micStartMs;
    std::string m_micName;
    std::optional<bool> m_micKeptAwake;
    std::string m_startNote;
    std::optional<AppConfig> m_config;
    std::string m_deviceId;
    std::string m_deviceLabel;
    bool m_feeding = false;
    // Until the first sound arrives, the audio is held back from the session (nothing is
    // sent for a silent microphone) and given to it at once when the sound comes.
    bool m_heard = false;
    std::string m_withheld;
    bool m_silenceNoticed = false;
    bool m_holdHint = false;
    bool m_micLost = false;
    QString m_doneNotice;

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

    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
