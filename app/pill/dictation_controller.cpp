/*
 * Takes a dictation from the press of the shortcut to the text in the focused application, as a
 * state machine around m_phase that moves through setPhase(). Recorded chunks go through
 * _onChunk() to memory, to the journal on disk and to the session that transcribes them; stop()
 * awaits the result and _deliver() inserts and files it. fail() ends what went wrong and keeps the
 * audio, which retry() or a background attempt sends again. Coroutines test the phase after an
 * await, as it may have changed meanwhile. openAccount() must come before useConfig(), which hands
 * on a pointer to the backend.
 */
#include "pill/dictation_controller.h"

#include <QDateTime>
#include <algorithm>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "cloud/environment.h"
#include "core/async.h"
#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "input/insertion_check.h"
#include "input/text_inserter.h"
#include "l10n/l10n.h"
#include "pill/failure.h"
#include "pill/journal.h"
#include "platform/platform.h"
#include "platform/secret_protector.h"
#include "speech/kept_dictation.h"
#include "speech/kleos.h"
#include "speech/outbox.h"
#include "speech/sound_wake.h"

namespace orvane {

namespace {

// Starting counts as recording, so that a stop or cancel also works before the first sound has
// arrived.
bool recordingPhase(Phase p) { return p == Phase::starting || p == Phase::recording; }

// Reads signed 16-bit samples, low byte first: FB FF gives 65531, which is -5 as a signed value,
// so with a limit of 4 the chunk is not silent. An odd last byte is ignored, and an empty chunk
// counts as silence.
bool digitalSilence(const std::uint8_t* data, std::size_t size, int limit) {
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto sample = std::int16_t(std::uint16_t(data[i]) | std::uint16_t(data[i + 1]) << 8);
        if (sample > limit || sample < -limit) return false;
    }
    return true;
}

// The returned function shares one client among its copies and starts an upload on it at each
// call; the client lives as long as the last copy.
DictationSession::Uploads realSpeech(const AppConfig& config, SpeechClient::TokenSource token) {
    auto client = std::make_shared<SpeechClient>(config, std::move(token));
    return [client] { return client->start(); };
}

}  // namespace

// Without a factory of the caller's own, the real speech client is used. The maximum timer ends a
// long recording just as a second press would, so its text is still delivered.
DictationController::DictationController(Platform& platform, TextInserter& inserter, SpeechFactory speech)
    : m_platform(platform),
      m_inserter(inserter),
      m_speechFactory(speech ? std::move(speech) : SpeechFactory(realSpeech)) {
    m_maximumTimer.setSingleShot(true);
    connect(&m_maximumTimer, &QTimer::timeout, this, [this] { detach(stop()); });
    m_dismissTimer.setSingleShot(true);
    connect(&m_dismissTimer, &QTimer::timeout, this, [this] { setPhase(Phase::idle); });
}

// A destructor cannot await, so the recorder's stop is left to finish by itself.
DictationController::~DictationController() {
    m_maximumTimer.stop();
    m_dismissTimer.stop();
    if (m_platform.recorder && m_platform.recorder->isRecording()) detach(m_platform.recorder->stop());
    if (m_session) m_session->abort();
}

// The backend refers to the account and the outbox to the backend, hence this order. Without a
// given protector the platform's own is made.
void DictationController::openAccount(const AppConfig& config, std::shared_ptr<SecretProtector> protector) {
    m_account = std::make_unique<Account>(Environment::named(config.environment()), dataFolder(),
                                          protector ? std::move(protector) : makeSecretProtector());
    m_backend = std::make_unique<Backend>(*m_account);
    m_outbox = std::make_unique<Outbox>(*m_backend, dataFolder() / "outbox");
}

// The token function is called when a token is needed, so a client does not hold on to one fetched
// here. It captures the plain backend pointer, which must therefore exist by now and outlive
// m_uploads.
void DictationController::useConfig(const AppConfig& config) {
    m_config = config;
    Backend* backend = m_backend.get();
    m_uploads = m_speechFactory(config, [backend] { return backend->speechToken(); });
    // Both stay empty when no microphone is chosen or the chosen one is not connected;
    // _startSession() then names the default microphone.
    m_deviceId.clear();
    m_deviceLabel.clear();
    if (config.microphone().empty()) return;
    for (const AudioInputDevice& device : m_platform.recorder->inputDevices()) {
        if (device.id == config.microphone()) {
            m_deviceId = device.id;
            m_deviceLabel = device.label;
            return;
        }
    }
}

// Empty without an account as well as when signed out. The callers then leave the kept files on
// disk alone.
std::optional<std::string> DictationController::_uid() const {
    if (!m_account || !m_account->signedIn()) return std::nullopt;
    return m_account->uid();
}

PillState DictationController::viewState() const {
    PillState s;
    s.phase = m_phase;
    s.message = m_message;
    // Before an account is opened this says signed in, so the view does not show a signed-out user
    // by mistake.
    s.signedIn = !m_account || m_account->signedIn();
    s.hotkeyLabel = m_hotkeyLabel;
    s.pasteLabel = m_pasteLabel;
    s.kept = m_kept.has_value();
    s.levels = m_levels;
    // One notice at a time, the most pressing first: a silent microphone, then a lost connection,
    // then the hint to release the key. The silence notice goes as soon as something is heard.
    if (recordingPhase(m_phase)) {
        if (m_silenceNoticed && !m_heard)
            s.notice = orvane::tr().pillMicrophoneSilent(QString::fromStdString(m_micName));
        else if (m_recordingOffline)
            s.notice = orvane::tr().pillOfflineStillRecording();
        else if (m_holdHint)
            s.notice = orvane::tr().pillReleaseToFinish(m_hotkeyLabel);
    } else if (m_phase == Phase::done) {
        s.notice = m_doneNotice;
    }
    return s;
}

// A message already on show keeps the label it was composed with; the new one appears from the
// next message on.
void DictationController::setShortcutLabels(QString hotkey, QString pasteLast) {
    m_hotkeyLabel = std::move(hotkey);
    m_pasteLabel = std::move(pasteLast);
    emit stateChanged();
}

void DictationController::setHoldHint(bool shown) {
    if (m_holdHint == shown) return;
    m_holdHint = shown;
    emit stateChanged();
}

// Stops the dismiss timer first, so that a delay set for an earlier phase cannot send this one to
// idle. It also clears m_doneNotice and m_checking. Whoever wants a delay, a notice or the
// checking state must therefore set it after this call, not before.
void DictationController::setPhase(Phase phase, QString message) {
    m_dismissTimer.stop();
    m_doneNotice.clear();
    // Counts changes, even to the same phase, so that _confirmArrival() can tell that something
    // else has begun.
    ++m_phaseChanges;
    m_checking = false;
    m_phase = phase;
    m_message = std::move(message);
    emit stateChanged();
    emit phaseChanged(phase);
}

void DictationController::dismissAfter(std::chrono::milliseconds delay) { m_dismissTimer.start(delay); }

// True when nothing is under way and nothing waits for the user. An error with a kept dictation
// does not count as rest, nor does a text waiting to be inserted. The check after an insertion
// does, because the text has already gone out.
bool DictationController::resting() const {
    if (m_failing) return false;
    if (m_checking) return true;
    switch (m_phase) {
    case Phase::idle:
    case Phase::done:
    case Phase::ready: return true;
    case Phase::error: return !m_kept.has_value();
    default: return false;
    }
}

// Not the opposite of resting(): a waiting text, or an error with a kept dictation, is neither
// busy nor at rest.
bool DictationController::busy() const {
    return recordingPhase(m_phase) || (m_phase == Phase::processing && !m_checking);
}

// Awaits `work` and passes its failure to fail(), but with `during` given only if that phase still
// holds; otherwise something else has taken over and the late failure is dropped. Without `during`
// the failure counts in whatever phase it arrives.
Future<void> DictationController::_failUnless(Future<void> work, std::optional<Phase> during) {
    if (const std::exception_ptr error = co_await m_lifetime.guard(failureOf(std::move(work)))) {
        if (!during || m_phase == *during) co_await m_lifetime.guard(fail(error));
    }
}

// --- the dictation shortcut ------------------------------------------------------------

Future<void> DictationController::toggle() {
    // What a press does depends on the phase: it stops a recording, inserts a waiting text,
    // retries a kept dictation after an error, and otherwise starts a new one. While a failure is
    // being dealt with it does nothing more.
    m_inserter.keepMenuBarClosed();
    if (m_failing) co_return;
    if (recordingPhase(m_phase)) {
        co_await m_lifetime.guard(stop());
        co_return;
    }
    // While an insertion is merely being checked, the press goes on below and starts a new
    // dictation; its phase change then ends the check.
    if (m_phase == Phase::processing && !m_checking) {
        // A kept dictation transcribed in the background goes in as soon as it is done.
        if (m_background) m_insertWhenReady = true;
        co_return;
    }
    if (!m_uploads || !m_account) co_return;
    if (!m_account->signedIn()) {
        emit panelWanted();
    } else if (m_phase == Phase::waiting && m_waiting && m_kept) {
        // The phase changes before the await, so that a second press finds processing and does not
        // deliver the text twice.
        setPhase(Phase::processing);
        co_await m_lifetime.guard(_failUnless(_deliverWaiting(true), Phase::processing));
    } else if (m_phase == Phase::error && m_kept) {
        co_await m_lifetime.guard(retry());
    } else {
        co_await m_lifetime.guard(start());
    }
}

// --- recording -------------------------------------------------------------------------

std::unique_ptr<DictationSession> DictationController::_newSession(DictationSession::ErrorHandler onError,
                                                                   DictationProgress progress) {
    // The missing error handler is what marks a retry; _saveProgress() needs to know, because a
    // retry's progress belongs to the kept files and not to the journal.
    Backend* backend = m_backend.get();
    const bool retrying = !onError;
    auto session = std::make_unique<DictationSession>(
        m_uploads,
        [backend](std::string t, std::int64_t ms, std::optional<std::string> previous, bool continues) {
            return backend->format(std::move(t), ms, std::move(previous), continues);
        },
        m_kleosEnabled ? DictationSession::CommandTest(startsWithKleos) : DictationSession::CommandTest(),
        std::move(onError), std::move(progress));
    // Each completed segment is stored with the audio, so that a retry after a crash sends
    // only what was not transcribed yet.
    session->onProgress([this, alive = m_lifetime.token(), self = session.get(), retrying] {
        // `self` is compared but not dereferenced: a late report from a session that has been
        // replaced is ignored.
        if (alive && m_session.get() == self) _saveProgress(retrying);
    });
    return session;
}

Future<void> DictationController::start() { return _failUnless(_startSession(), std::nullopt); }

Future<void> DictationController::_startSession() {
    // Started before anything else, so that m_micStartMs and the start note measure from the
    // beginning of the dictation.
    m_startClock.start();
    m_micStartMs.reset();
    m_streamDone.reset();
    m_audio.clear();
    // Chosen at the start, so that the journal, the kept files and the outbox all know the
    // dictation by the same identifier.
    m_dictationId = Outbox::newDictationId();
    m_keptJournal.release();
    // One dictation is kept at a time: while one is, the new one is not written to disk.
    m_journalWanted = !m_selfTesting && !m_kept;
    m_levels.fill(0);
    // The self-test runs the whole road whatever the microphone gives.
    m_heard = m_selfTesting;
    m_withheld.clear();
    m_silenceNoticed = false;
    m_holdHint = false;
    m_micLost = false;
    m_recordingOffline = false;
    // Comes after the resets, because it emits stateChanged() and a listener may read viewState()
    // at once.
    setPhase(Phase::starting);
    m_backend->startDictation(false);
    const Lifetime::Token alive = m_lifetime.token();
    // The handler is needed to build the session and the session's address to fill the handler.
    // This shared cell, filled once the session exists, joins the two, so an error of an earlier
    // session can be told apart.
    auto self = std::make_shared<DictationSession*>(nullptr);
    auto onError = [this, alive, self](std::exception_ptr e) {
        // Reported on the next turn, so that a failure while the session is being built
        // finds it in place.
        QTimer::singleShot(0, this, [this, alive, self, e] {
            if (!alive || m_session.get() != *self || !recordingPhase(m_phase)) return;
            // A lost connection does not end the recording; any other failure does.
            if (Failure(e).network())
                recordOffline(e);
            else
                detach(fail(e));
        });
    };
    m_session = _newSession(onError);
    *self = m_session.get();
    // Chunks are accepted from here on, now that there is a session to take them.
    m_feeding = true;
    detach(m_backend->warm());
    // A new promise for each recording: _stopRecorder() waits for it, and _onStreamEnd() uses it
    // to recognise the end of an earlier stream.
    auto done = std::make_shared<Promise<void>>();
    m_streamDone = done;
    // Named, not written inside the co_await: g++ 12 destroys a capturing lambda
    // temporary of an awaited call twice, which released `done` once too often.
    AudioRecorder::ChunkHandler onChunk = [this, alive](std::span<const std::uint8_t> chunk) {
        if (alive) _onChunk(chunk.data(), chunk.size());
    };
    // The promise is completed even when the controller is gone, and once at most.
    AudioRecorder::EndHandler onEnd = [this, alive, done](const std::string& error) {
        if (alive) _onStreamEnd(error, done);
        if (!done->isDone()) done->set();
    };
    co_await m_lifetime.guard(m_platform.recorder->start(m_deviceId, std::move(onChunk), std::move(onEnd)));
    m_micKeptAwake = SoundWake::awake();
    m_micName = m_deviceLabel.empty() ? SoundWake::defaultMicrophone() : m_deviceLabel;
    // For the last column of timings.csv: "silence=non flux=140" says that the recorder had
    // started after 140 ms and that nothing was keeping the microphone awake.
    m_startNote =
        std::string("silence=") + (*m_micKeptAwake ? "oui" : "non") + " flux=" + std::to_string(m_startClock.elapsed());
    // The dictation may have been stopped or cancelled while the recorder was starting; the timer
    // must not be left running for one that is over.
    if (recordingPhase(m_phase)) m_maximumTimer.start(std::chrono::milliseconds(maximumDictation));
}

// Opens the microphone and closes it again, ignoring what it hears and leaving the phase alone. It
// stops the same recorder that dictations use, so call it when none is being recorded.
Future<void> DictationController::warmUpMicrophone() {
    AudioRecorder::ChunkHandler ignoreChunks = [](std::span<const std::uint8_t>) {};
    AudioRecorder::EndHandler ignoreEnd = [](const std::string&) {};
    co_await m_lifetime.guard(m_platform.recorder->start(m_deviceId, std::move(ignoreChunks), std::move(ignoreEnd)));
    co_await m_lifetime.guard(m_platform.recorder->stop());
}

// Each chunk goes to memory and the journal first, then to the session unless it is leading
// silence or there is no connection. Chunks are ignored before a session exists and after
// m_feeding has been cleared.
void DictationController::_onChunk(const std::uint8_t* data, std::size_t size) {
    if (!m_feeding || !m_session) return;
    // The first chunk shows that the microphone really delivers, so the recording phase begins
    // here and not when the recorder was asked to start. A stop may have come before it, hence the
    // test of the phase.
    if (!m_micStartMs) {
        m_micStartMs = m_startClock.elapsed();
        if (m_phase == Phase::starting) setPhase(Phase::recording);
        if (m_config && m_config->readySound()) SoundWake::playNote();
    }
    const std::string_view chunk(reinterpret_cast<const char*>(data), size);
    m_audio.append(chunk);
    // Must follow the append to m_audio: when the journal opens, it writes the whole of m_audio,
    // which has to contain this chunk.
    _journal(chunk);
    // Audio before the first real sound is held back and not sent. Offline it is not even held,
    // since nothing is sent and m_audio has it already.
    if (!m_heard && digitalSilence(data, size, silentSample)) {
        if (!m_recordingOffline) m_withheld.append(chunk);
        if (!m_silenceNoticed && m_audio.size() >= silenceNoticeBytes) {
            m_silenceNoticed = true;
            Journal::note("journal.txt", journalTime() + "\n  MICRO SILENCIEUX : " + m_micName);
            emit stateChanged();
        }
        return;
    }
    if (!m_heard) {
        // The held silence goes out ahead of the present chunk, so the session gets the recording
        // complete and in order, in pieces of at most retryChunk bytes.
        m_heard = true;
        const std::string_view held(m_withheld);
        for (std::size_t i = 0; i < held.size(); i += retryChunk) m_session->addAudio(held.substr(i, retryChunk));
        m_withheld.clear();
        m_withheld.shrink_to_fit();
        if (m_silenceNoticed) emit stateChanged();
    }
    // Without a connection the audio only goes to disk; the meter goes on.
    if (!m_recordingOffline) m_session->addAudio(chunk);
    // At most one step of the meter in about 60 ms, however small the chunks are.
    if (!m_levelClock.isValid() || m_levelClock.elapsed() > 59) {
        m_levelClock.start();
        // Offline the session receives nothing and its level would stand still, so the level is
        // taken from the chunk itself.
        const double level = m_recordingOffline ? DictationSession::chunkLevel(chunk) : m_session->level();
        std::rotate(m_levels.begin(), m_levels.begin() + 1, m_levels.end());
        // Maps -55 to 0 and -15 to 1, with what lies beyond cut off: a level of -35 gives 20 / 40
        // = 0.5.
        m_levels.back() = std::clamp((level + 55.0) / 40.0, 0.0, 1.0);
        emit stateChanged();
    }
}

void DictationController::_onStreamEnd(const std::string& error, const std::shared_ptr<Promise<void>>& done) {
    // Only a failure of the stream of the dictation under way ends it; stop() ends it with "".
    if (error.empty() || m_streamDone != done || !recordingPhase(m_phase)) return;
    // A lost microphone ends the recording like an ordinary stop, so what was said before is still
    // transcribed. The flag changes the messages of _stopSession() and _endSilent().
    m_micLost = true;
    Journal::note("journal.txt", journalTime() + "\n  MICRO DÉBRANCHÉ : " + error);
    // On the next turn: the recorder is still inside its own end.
    QTimer::singleShot(0, this, [this, alive = m_lifetime.token()] {
        if (alive) detach(stop());
    });
}

// The end of a recording in which nothing was heard: nothing is awaited or kept. The journal has
// to be discarded as well, since silent audio is written to it too once long enough. A dictation
// kept earlier is left alone.
void DictationController::_endSilent() {
    if (m_session) m_session->abort();
    m_feeding = false;
    m_audio.clear();
    m_withheld.clear();
    m_journalWanted = false;
    m_keptJournal.discard();
    Journal::note("journal.txt", journalTime() + "\n  RIEN ENTENDU : " + m_micName);
    const AppLocalizations& t = orvane::tr();
    setPhase(Phase::error,
             m_micLost ? t.msgMicrophoneDisconnected() : t.msgNothingHeard(QString::fromStdString(m_micName)));
}

Future<void> DictationController::_stopRecorder() {
    // Copied before the await, so that this call waits for the end of its own recording whatever
    // m_streamDone becomes. The wait lets the last chunks come in after the recorder was told to
    // stop.
    const auto done = m_streamDone;
    co_await m_lifetime.guard(m_platform.recorder->stop());
    if (!done) co_return;
    try {
        co_await m_lifetime.guard(withTimeout(done->future(), streamEndWait, "audio stream end"));
    } catch (const TimeoutError&) {
        // The stream did not report its end: go on with what arrived.
    }
}

// --- stop, cancel, retry ---------------------------------------------------------------

Future<void> DictationController::stop() {
    // The shortcut, the maximum timer and a lost microphone can all ask for a stop; the first one
    // changes the phase and the others end here.
    if (!recordingPhase(m_phase)) return Future<void>::ready();
    m_maximumTimer.stop();
    setPhase(Phase::processing);
    return _failUnless(_stopSession(), Phase::processing);
}

Future<void> DictationController::_stopSession() {
    QElapsedTimer stopwatch;
    stopwatch.start();
    co_await m_lifetime.guard(_stopRecorder());
    if (m_phase != Phase::processing) co_return;
    // Cleared only after the recorder has ended, so that the last words, delivered while it was
    // stopping, still reach the session.
    m_feeding = false;
    if (!m_heard) {
        _endSilent();
        co_return;
    }
    if (m_recordingOffline) {
        co_await m_lifetime.guard(_endOffline(stopwatch));
        co_return;
    }
    DictationResult result =
        co_await m_lifetime.guard(withTimeout(m_session->finish(), resultWait, "no transcript within 70 seconds"));
    // A failure or a dismissal may have ended this dictation during the wait; its result must then
    // not be inserted.
    if (m_phase != Phase::processing) co_return;
    std::string audio = std::move(m_audio);
    // A moved-from string may hold anything, so it is emptied explicitly.
    m_audio.clear();
    co_await m_lifetime.guard(_deliver(std::move(result), std::move(audio), stopwatch));
    // Set after the delivery, because the phase change in there clears the notice; the longer
    // delay replaces the one already running.
    if (m_micLost && m_phase == Phase::done) {
        // Said once the text is in place, and left a little longer to be read.
        m_doneNotice = orvane::tr().msgMicrophoneDisconnectedInserted();
        emit stateChanged();
        dismissAfter(std::chrono::seconds(4));
    }
}

Future<void> DictationController::cancel() {
    // Drops the recording without a transcript. Chunks are refused and the session aborted before
    // the recorder stops, so nothing more is sent meanwhile. An error in stopping is ignored, so
    // that the phase still returns to idle.
    if (!recordingPhase(m_phase)) co_return;
    m_maximumTimer.stop();
    m_feeding = false;
    if (m_session) m_session->abort();
    co_await m_lifetime.guard(failureOf(_stopRecorder()));
    m_audio.clear();
    m_journalWanted = false;
    m_recordingOffline = false;
    m_keptJournal.discard();
    Journal::note("journal.txt", journalTime() + "\n  ANNULÉE");
    setPhase(Phase::idle);
}

Future<void> DictationController::retry() {
    if (!m_kept || m_phase != Phase::error) return Future<void>::ready();
    setPhase(Phase::processing);
    return _failUnless(_retrySession(), Phase::processing);
}

Future<void> DictationController::_retrySession() {
    QElapsedTimer stopwatch;
    stopwatch.start();
    DictationResult result = co_await m_lifetime.guard(_transcribeKept());
    if (m_phase != Phase::processing) co_return;
    // Copied because _deliver() gives up m_kept and still needs the audio to file it. Until then
    // m_kept stays in place, so a failed transcription loses nothing.
    const std::string audio = *m_kept;
    co_await m_lifetime.guard(_deliver(std::move(result), audio, stopwatch));
}

// Used by the retry and by the background attempt; m_kept must be set. It continues from the
// stored progress and sends only the audio after it, under the kept dictation's identifier.
Future<DictationResult> DictationController::_transcribeKept() {
    m_backend->startDictation(true);
    m_audio.clear();
    m_feeding = false;
    m_dictationId = m_keptId;
    m_session = _newSession(DictationSession::ErrorHandler(), m_keptProgress);
    const std::string audio = *m_kept;
    // Kept within the audio, as substr() throws beyond the end: with 100000 bytes of audio and a
    // progress of 150000 nothing is left to send.
    const std::size_t from = std::size_t(std::clamp<std::int64_t>(m_keptProgress.bytes, 0, std::int64_t(audio.size())));
    const std::string_view rest = std::string_view(audio).substr(from);
    for (std::size_t i = 0; i < rest.size(); i += retryChunk) m_session->addAudio(rest.substr(i, retryChunk));
    // One second more for each full 64000 bytes still to send: 640000 bytes add 10 seconds to
    // resultWait.
    const auto wait = std::chrono::milliseconds(resultWait) + std::chrono::seconds(rest.size() / 64000);
    co_return co_await m_lifetime.guard(withTimeout(m_session->finish(), wait, "no transcript in time"));
}

// --- without a connection ----------------------------------------------------------------

void DictationController::recordOffline(std::exception_ptr why) {
    // Takes effect once in a recording. The phase does not change, so the user can go on speaking.
    if (!recordingPhase(m_phase) || m_recordingOffline || m_failing) return;
    if (m_selfTesting) {
        // The self-test keeps nothing: it ends as any failure does.
        detach(fail(why));
        return;
    }
    m_recordingOffline = true;
    // A new loss of the connection earns the kept dictation one more automatic attempt.
    m_backgroundTried = false;
    // What was sent and closed goes on to its result; the open segment and those after it
    // wait for the connection, with the audio on disk.
    if (m_session) m_session->abort();
    // No longer needed: nothing more is sent in this recording, and m_audio holds the same bytes.
    m_withheld.clear();
    m_withheld.shrink_to_fit();
    Journal::note("journal.txt",
                  journalTime() + "\n  HORS LIGNE (l'enregistrement continue) : " + Failure(why).journalText());
    emit stateChanged();
}

Future<void> DictationController::_endOffline(QElapsedTimer stopwatch) {
    const DictationProgress progress = m_session ? m_session->progress() : DictationProgress{};
    // With 320000 bytes recorded and a progress of 320000 the text is complete and goes out at
    // once. With 256000 it takes the road of a failure below, so that the rest can be sent later.
    if (!progress.segments.empty() && progress.bytes >= std::int64_t(m_audio.size())) {
        // Everything recorded was transcribed before the connection went.
        m_recordingOffline = false;
        std::string audio = std::move(m_audio);
        m_audio.clear();
        DictationResult result{progress.segments, progress.command};
        co_await m_lifetime.guard(_deliver(std::move(result), std::move(audio), stopwatch));
        co_return;
    }
    // Ends as a connection failure would. m_recordingOffline is still set here on purpose: fail()
    // reads it to choose the message that the dictation is kept until the connection is back.
    co_await m_lifetime.guard(
        fail(std::make_exception_ptr(IoError(IoError::Kind::refused, "no connection while recording"))));
    if (m_kept && m_offline) emit connectionCheckWanted();
}

// Answers an error caused by the connection and nothing else. A kept dictation is transcribed in
// the background once; after a failed attempt the user is asked to press the shortcut instead.
void DictationController::connectionRestored() {
    if (m_phase != Phase::error || !m_offline) return;
    m_offline = false;
    resetConnections();
    if (!m_kept) {
        setPhase(Phase::idle);
    } else if (!m_backgroundTried && !m_selfTesting && m_uploads && _uid()) {
        detach(_transcribeInBackground());
    } else {
        setPhase(Phase::error, orvane::tr().msgConnectionRestored(m_hotkeyLabel));
    }
}

Future<void> DictationController::_transcribeInBackground() {
    // The flags are set before the phase changes, so a press from then on is remembered by
    // toggle() for when the text is ready.
    m_background = true;
    m_backgroundTried = true;
    m_insertWhenReady = false;
    setPhase(Phase::processing);
    co_await m_lifetime.guard(_failUnless(_finishInBackground(), Phase::processing));
    m_background = false;
}

Future<void> DictationController::_finishInBackground() {
    QElapsedTimer stopwatch;
    stopwatch.start();
    DictationResult result = co_await m_lifetime.guard(_transcribeKept());
    if (m_phase != Phase::processing) co_return;
    // From here on the result is in hand, and a press no longer needs to be remembered.
    m_background = false;
    const std::string audio = *m_kept;
    // Inserted only if the user pressed meanwhile, since the focus may by now be anywhere. An
    // empty text also goes to _deliver(), which reports that there was no speech and clears the
    // files.
    if (std::exchange(m_insertWhenReady, false) || QString::fromStdString(result.text()).trimmed().isEmpty()) {
        co_await m_lifetime.guard(_deliver(std::move(result), audio, stopwatch));
        co_return;
    }
    // Transcribed whole: stored so, so that a restart offers the text and sends nothing again.
    m_keptProgress = DictationProgress{std::move(result.segments), std::int64_t(audio.size()), result.command};
    // Nothing is written for a dictation that is held in memory alone.
    if (const std::optional<std::string> id = _uid(); id && KeptDictation::stored(dataFolder()))
        KeptDictation::update(dataFolder(), *id, m_keptProgress, m_keptId);
    if (m_keptProgress.command)
        // A voice command is not inserted: the shortcut sends it, as before.
        setPhase(Phase::error, orvane::tr().msgConnectionRestored(m_hotkeyLabel));
    else
        offerKept();
}

Future<void> DictationController::_deliverWaiting(bool insertText) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    // Taken out and reset before the await, so the same text cannot be delivered a second time.
    // m_waiting and m_kept must both be set; the callers test them.
    DictationResult result = std::move(*m_waiting);
    m_waiting.reset();
    m_dictationId = m_keptId;
    const std::string audio = *m_kept;
    co_await m_lifetime.guard(_deliver(std::move(result), audio, stopwatch, insertText));
}

// Files the waiting text without inserting it; it stays available as the last text. The phase
// remains waiting, but with m_waiting empty the next press starts a new dictation.
Future<void> DictationController::handOverWaiting() {
    if (m_phase != Phase::waiting || !m_waiting || !m_kept) return Future<void>::ready();
    return _failUnless(_deliverWaiting(false), Phase::waiting);
}

void DictationController::offerKept() {
    if (!m_kept) return;
    const DictationResult whole{m_keptProgress.segments, m_keptProgress.command};
    // Ready to insert only when it is no command, the progress covers the whole audio and the text
    // is not blank. Otherwise the error phase makes the next press transcribe what is missing.
    if (!whole.command && m_keptProgress.bytes >= std::int64_t(m_kept->size()) &&
        !QString::fromStdString(whole.text()).trimmed().isEmpty()) {
        m_waiting = whole;
        setPhase(Phase::waiting, orvane::tr().msgDictationReady(m_hotkeyLabel));
    } else {
        setPhase(Phase::error, orvane::tr().msgKeptPressToInsert(m_hotkeyLabel));
    }
}

// --- delivery --------------------------------------------------------------------------

Future<void> DictationController::_deliver(DictationResult result, std::string audio, QElapsedTimer stopwatch,
                                           bool insertText) {
    // A voice command sends the recording itself and inserts no text. What is kept is forgotten
    // only after the sending has succeeded.
    if (result.command) {
        if (!m_selfTesting) {
            const std::exception_ptr error =
                co_await m_lifetime.guard(failureOf(m_backend->sendRecording(Outbox::wav(audio), result.audioMs())));
            if (error) {
                // Kept here because the caller has moved the audio out of m_audio, where fail()
                // would look for it. The exception then brings fail() in, which finds m_kept.
                _keep(audio, m_session ? m_session->progress() : DictationProgress{});
                std::rethrow_exception(error);
            }
        }
        _keep(std::nullopt);
        _writeKleosTimingLine(result, stopwatch.elapsed());
        setPhase(Phase::done, orvane::tr().msgSentToKleos());
        dismissAfter(std::chrono::seconds(3));
        co_return;
    }

    const QString text = QString::fromStdString(result.text());
    // The dictation is no longer kept, but its files (the journal, or the kept dictation
    // being retried) stay until it is filed in the outbox: a crash before then leaves it to
    // retry, and its identifier makes a second filing yield the same recording.
    const bool stored = m_kept.has_value() || m_keptJournal.active();
    m_keptJournal.release();
    m_kept.reset();
    m_keptProgress = {};
    m_waiting.reset();
    const bool visible = !text.trimmed().isEmpty();
    Insertion insertion;
    bool inserted = false;
    if (visible && !m_selfTesting) {
        // Marked before the text goes out: a crash between here and the filing leaves the
        // dictation to be filed at the next start, not offered (and inserted) a second time.
        if (stored && KeptDictation::stored(dataFolder())) {
            if (const std::optional<std::string> id = _uid())
                KeptDictation::update(dataFolder(), *id, DictationProgress{result.segments, std::int64_t(audio.size())},
                                      m_dictationId, true);
        }
        if (insertText) {
            insertion = co_await m_lifetime.guard(insert(text));
            inserted = insertion.placed();
        } else {
            // Remembered without being inserted, so that it can still be pasted later.
            m_lastText = text;
        }
    }
    // The focused element is noted only when the text really went into it.
    _writeTimingLine(result, stopwatch.elapsed(), std::size_t(text.size()),
                     inserted ? insertion.element : std::nullopt);
    if (m_config && m_config->keepRecordings()) {
        try {
            const std::string name = _saveRecording(audio);
            Journal::note("journal.txt", journalTime() + " " + name + " (" + std::to_string(result.segments.size()) +
                                             " morceau(x))\n  BRUT  : " + result.raw() +
                                             "\n  FINAL : " + result.text());
        } catch (const std::exception& e) {
            // The local copy is a convenience; the dictation is filed in the outbox below.
            Journal::note("journal.txt", journalTime() + "\n  ERREUR (copie locale) : " + e.what());
        }
    }
    // Nothing is filed for an empty text, and its files go, so a restart does not offer it again.
    // Nothing is kept, so the next press starts anew.
    if (!visible) {
        if (stored) KeptDictation::clear(dataFolder());
        setPhase(Phase::error, orvane::tr().msgNoSpeech());
    } else if (m_selfTesting) {
        setPhase(Phase::done);
        dismissAfter(std::chrono::seconds(2));
    } else {
        std::optional<std::string> language;
        // With a single language configured the recording's language is known; with several or
        // none it is left open.
        if (m_config && m_config->languageCodes().size() == 1) language = m_config->languageCodes().front();
        try {
            Future<void> filed =
                m_outbox->add(audio, result.raw(), result.text(), result.audioMs(), language, m_micKeptAwake,
                              m_micName.empty() ? std::nullopt : std::optional<std::string>(m_micName),
                              m_micStartMs ? std::optional<std::int64_t>(*m_micStartMs) : std::nullopt,
                              m_dictationId.empty() ? std::nullopt : std::optional<std::string>(m_dictationId));
            // Cleared only after add() has returned: if it throws, the files are still there for
            // the next start. The future is detached, so the delivery does not wait for it.
            if (stored) KeptDictation::clear(dataFolder());
            detach(std::move(filed));
        } catch (const std::exception& e) {
            // Not filed, nor held by the outbox: the kept files stay and offer it again at the
            // next start. (A full disk does not get here: the outbox holds the dictation.)
            Journal::note("journal.txt", journalTime() + "\n  ERREUR (boîte d'envoi) : " + e.what());
        }
    }
}

// One line of values separated by semicolons, whose order must stay fixed. After the time it may
// read "sync;backend;paste;4200;310;120;650;58;180;2;;silence=non flux=140": audio, transcription,
// formatting and total time in ms, characters, microphone start, segments, element, note. An
// unknown value leaves its column empty. The transcription and formatting times are those of the
// last segment.
void DictationController::_writeTimingLine(const DictationResult& result, qint64 elapsedMs, std::size_t textLength,
                                           const std::optional<FocusedElement>& element) {
    const SegmentResult last = result.segments.empty() ? SegmentResult{} : result.segments.back();
    std::string line = timingTime();
    line += ";" + (m_config ? m_config->engine() : std::string("sync"));
    line += ";backend;" + (m_config ? m_config->insertMode() : std::string("paste"));
    line += ";" + std::to_string(result.audioMs());
    line += ";" + std::to_string(last.transcribeMs);
    line += ";" + std::to_string(last.formatMs);
    line += ";" + std::to_string(elapsedMs);
    line += ";" + std::to_string(textLength);
    line += ";" + (m_micStartMs ? std::to_string(*m_micStartMs) : std::string());
    line += ";" + std::to_string(result.segments.size());
    line += ";" + (element ? element->toString() : std::string());
    line += ";" + m_startNote;
    Journal::note("timings.csv", line);
}

// Follows the columns of _writeTimingLine() so that both kinds of line can be read together:
// formatting time and text length are 0, the element is empty and the start note is left out.
void DictationController::_writeKleosTimingLine(const DictationResult& result, qint64 elapsedMs) {
    const SegmentResult last = result.segments.empty() ? SegmentResult{} : result.segments.back();
    std::string line = timingTime();
    line += ";" + (m_config ? m_config->engine() : std::string("sync"));
    line += ";backend;kleos";
    line += ";" + std::to_string(result.audioMs());
    line += ";" + std::to_string(last.transcribeMs);
    line += ";0;" + std::to_string(elapsedMs) + ";0";
    line += ";" + (m_micStartMs ? std::to_string(*m_micStartMs) : std::string());
    line += ";" + std::to_string(result.segments.size()) + ";";
    Journal::note("timings.csv", line);
}

// The time in the name uses hyphens, because Windows allows no colon in a file name.
std::string DictationController::_saveRecording(std::string_view audio) {
    const std::string name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss")).toStdString() + ".wav";
    const std::filesystem::path folder = dataFolder() / "recordings";
    std::filesystem::create_directories(folder);
    writeFileAtomically(folder / name, Outbox::wav(audio));
    return name;
}

Future<DictationController::Insertion> DictationController::insert(QString text) {
    using Outcome = Insertion::Outcome;
    // Stored before any of the ways out below, so the text can be pasted again even when it was
    // not inserted.
    m_lastText = text;
    // Keys still held from the shortcut would combine with those sent to the application.
    co_await m_lifetime.guard(m_inserter.waitForModifiersReleased());
    Insertion insertion;
    if (m_platform.foreground->refusesInput()) {
        // Windows drops the keys of a normal process bound for an elevated one, unseen; its
        // accessibility tree is closed to us as well, so it is not asked.
        Journal::note("journal.txt", journalTime() +
                                         "\n  INSERTION : la fenêtre au premier plan tourne en administrateur et "
                                         "refuse nos touches ; texte proposé");
        insertion.outcome = Outcome::refused;
        setPhase(Phase::ready, orvane::tr().pillTextReadyElevated());
        dismissAfter(std::chrono::seconds(10));
        co_return insertion;
    }
    insertion.element = FocusedElement::read(*m_platform.focus);
    const std::optional<FocusedElement>& element = insertion.element;
    // Held back only when the element is known not to take text. When nothing could be read about
    // the focus, the insertion is tried all the same.
    if (element && element->kind() == FocusKind::notText) {
        insertion.outcome = Outcome::held;
        setPhase(Phase::ready);
        dismissAfter(std::chrono::seconds(10));
        co_return insertion;
    }
    // Only what goes into the field is adapted; m_lastText keeps the text as dictated.
    const QString fitted = element && element->singleLine() ? TextInserter::forSingleLine(text) : text;
    const bool typed = m_config && m_config->insertMode() == "type";
    if (typed)
        m_inserter.type(fitted);
    else
        co_await m_lifetime.guard(m_inserter.paste(fitted));
    // The arrival can be checked only against the text the element held before. Without it the
    // insertion counts as done.
    if (element && element->text()) {
        setPhase(Phase::processing);
        // Set after setPhase(), which clears it. The check is detached, so that the dictation is
        // filed without waiting for its verdict.
        m_checking = true;
        detach(_confirmArrival(fitted, *element, typed));
        co_return insertion;
    }
    setPhase(Phase::done);
    dismissAfter(std::chrono::seconds(2));
    co_return insertion;
}

Future<void> DictationController::_confirmArrival(QString text, FocusedElement before, bool typed) {
    // The phase alone would not do, since a new dictation can be in processing too. If the count
    // was 7 here and a press has made it 8, this check ends without touching the newer state.
    const std::uint64_t phase = m_phaseChanges;
    const auto current = [this, phase, alive = m_lifetime.token()] { return alive && m_phaseChanges == phase; };
    // Until the application has read the pasted text, asking it anything could hold up the
    // very paste.
    if (!typed) co_await m_lifetime.guard(m_inserter.untilPasteRead());
    if (!current()) co_return;
    const InsertionCheck::Verdict verdict =
        co_await m_lifetime.guard(InsertionCheck::confirm(*m_platform.focus, text, *before.text(), typed, current));
    if (!current()) co_return;
    // Without proof that the text arrived it is offered again, not reported as done.
    if (verdict.outcome == InsertionCheck::Outcome::unconfirmed) {
        Journal::note("journal.txt", journalTime() + "\n  INSERTION NON CONFIRMÉE (" + before.processName() + ", " +
                                         (typed ? "frappe" : "collage") + ", " + std::to_string(text.size()) +
                                         " caractère(s)) : " + verdict.why);
        setPhase(Phase::ready, orvane::tr().pillMayNotHaveArrived(m_pasteLabel));
        dismissAfter(std::chrono::seconds(10));
        co_return;
    }
    setPhase(Phase::done);
    dismissAfter(std::chrono::seconds(2));
}

// --- failures and the kept dictation ---------------------------------------------------

Future<void> DictationController::fail(std::exception_ptr error) {
    // Aborting the session and stopping the recorder may bring up further errors; while the first
    // is being dealt with, later ones are dropped.
    if (m_failing) co_return;
    m_failing = true;
    m_maximumTimer.stop();
    m_feeding = false;
    const bool stoppedOffline = std::exchange(m_recordingOffline, false);
    // Aborted but not destroyed: its progress is read below, so that a retry need not send what
    // was already transcribed.
    if (m_session) m_session->abort();
    const Failure failure(error);
    Journal::note("journal.txt", journalTime() + "\n  ERREUR : " + failure.journalText());
    co_await m_lifetime.guard(failureOf(_stopRecorder()));
    std::string audio = std::move(m_audio);
    m_audio.clear();
    QString message = failure.userText();
    try {
        const DictationProgress progress = m_session ? m_session->progress() : DictationProgress{};
        // A dictation already kept stays the kept one. Otherwise the audio is kept if it is long
        // enough, something was heard and this is no self-test; if not, its journal is discarded.
        if (m_kept)
            _keep(*m_kept, progress);
        else if (audio.size() >= keepThreshold && !m_selfTesting && m_heard)
            _keep(std::move(audio), progress);
        else
            m_keptJournal.discard();
    } catch (const std::exception& e) {
        // The audio could not be kept on disk (a full disk): it stays in memory for a retry.
        Journal::note("journal.txt", journalTime() + "\n  ERREUR (conservation) : " + e.what());
    }
    // Must come after _keep(), which needs the user's identifier to write the files. Once signed
    // out, the next press asks for the panel.
    if (failure.unauthorised() && m_account) m_account->signOut();
    m_offline = failure.network();
    if (m_offline) resetConnections();
    // A background attempt that failed waits for the next loss of the connection, or the shortcut.
    if (m_offline && !m_background) m_backgroundTried = false;
    m_background = false;
    m_insertWhenReady = false;
    const AppLocalizations& t = orvane::tr();
    // When offline the message says whether there is a dictation to wait for, and whether the
    // recording had gone on without a connection.
    if (m_offline)
        message = !m_kept ? t.msgNoInternet() : stoppedOffline ? t.msgKeptUntilOnline() : t.msgNoInternetKept();
    else if (m_kept)
        message = t.msgDictationKept(message);
    setPhase(Phase::error, message);
    // Lowered last, so that until the error phase is in place a press is ignored and resting() is
    // false.
    m_failing = false;
}

// Makes `audio` the one kept dictation, or with nullopt forgets it together with its files.
// Without a signed-in user it is kept in memory only.
void DictationController::_keep(std::optional<std::string> audio, DictationProgress progress) {
    const std::optional<std::string> id = _uid();
    m_waiting.reset();
    std::optional<std::string> previous = std::move(m_kept);
    // The journal's files already hold this dictation's audio; from here on they are the
    // kept dictation's.
    const bool journaled = m_keptJournal.active();
    m_keptJournal.release();
    // Held first, so that a file that cannot be written still leaves the audio to retry.
    m_kept = std::move(audio);
    m_keptProgress = std::move(progress);
    if (!m_kept) {
        m_keptId.clear();
        if (previous || journaled) KeptDictation::clear(dataFolder());
    } else if (id) {
        // The same audio keeps its identifier and only has its progress written again; other audio
        // takes the identifier of the present dictation. Audio already on disk, from before or
        // through the journal, is not written a second time.
        const bool same = previous && *previous == *m_kept;
        if (!same) m_keptId = m_dictationId;
        if (same || journaled)
            KeptDictation::update(dataFolder(), *id, m_keptProgress, m_keptId);
        else
            KeptDictation::save(dataFolder(), *id, *m_kept, m_keptProgress, m_keptId);
    } else if (!previous || *previous != *m_kept) {
        m_keptId = m_dictationId;
    }
}

void DictationController::_journal(std::string_view chunk) {
    if (m_keptJournal.active()) {
        m_keptJournal.append(chunk);
        return;
    }
    // Audio shorter than the keep threshold is never kept: the files start once it is long
    // enough, with everything recorded so far.
    if (!m_journalWanted || m_audio.size() < keepThreshold) return;
    // Cleared before the attempt, so that a journal that cannot be opened is not tried again at
    // each chunk. The dictation then goes on in memory.
    m_journalWanted = false;
    const std::optional<std::string> id = _uid();
    if (!id || !m_keptJournal.open(dataFolder(), *id, m_dictationId)) return;
    // m_audio already ends with the present chunk, so `chunk` is not appended separately. Segments
    // completed before the journal was opened are entered after it.
    m_keptJournal.append(m_audio);
    if (m_session && m_session->progress().bytes > 0) m_keptJournal.update(m_session->progress());
}

// A live dictation saves to its journal, a retry to the kept files. A live one without a journal
// saves nothing, as the files on disk may belong to another dictation.
void DictationController::_saveProgress(bool retrying) {
    if (!m_session) return;
    if (m_keptJournal.active()) {
        m_keptJournal.update(m_session->progress());
        return;
    }
    const std::optional<std::string> id = _uid();
    if (retrying && m_kept && id && KeptDictation::stored(dataFolder()))
        KeptDictation::update(dataFolder(), *id, m_session->progress(), m_keptId);
}

void DictationController::loadKept() {
    const std::optional<std::string> id = _uid();
    // What is in memory comes first and is not replaced by what is on disk.
    if (m_kept || !id || !m_loadsKept) return;
    std::optional<KeptDictation> stored = KeptDictation::load(dataFolder(), *id);
    if (!stored) return;
    // The text went out before the last run ended and only the filing is missing, so it is not
    // offered again.
    if (stored->delivered && !stored->id.empty()) {
        _fileDelivered(std::move(*stored));
        return;
    }
    m_kept = std::move(stored->audio);
    m_keptProgress = std::move(stored->progress);
    m_keptId = stored->id;
    if (m_keptId.empty()) {
        // Kept by an older version: the identifier is chosen now and stored before any save.
        m_keptId = Outbox::newDictationId();
        KeptDictation::update(dataFolder(), *id, m_keptProgress, m_keptId);
    }
    offerKept();
}

// Rebuilds the result from the stored segments. What was known about the microphone is lost with
// the earlier run and left empty. If the filing throws, the files stay for the next loadKept().
void DictationController::_fileDelivered(KeptDictation kept) {
    const DictationResult result{kept.progress.segments};
    std::optional<std::string> language;
    if (m_config && m_config->languageCodes().size() == 1) language = m_config->languageCodes().front();
    try {
        Future<void> filed = m_outbox->add(kept.audio, result.raw(), result.text(), result.audioMs(), language,
                                           std::nullopt, std::nullopt, std::nullopt, kept.id);
        KeptDictation::clear(dataFolder());
        detach(std::move(filed));
    } catch (const std::exception& e) {
        Journal::note("journal.txt", journalTime() + "\n  ERREUR (boîte d'envoi) : " + e.what());
    }
}

// Gives up the kept dictation for good, on disk too.
void DictationController::dismiss() {
    _keep(std::nullopt);
    m_offline = false;
    setPhase(Phase::idle);
}

void DictationController::resetConnections() {
    if (m_backend) m_backend->resetConnections();
    if (m_account) m_account->resetConnections();
    // The speech client is replaced by a new one along with the other connections; before
    // useConfig() there is none to replace.
    if (m_config && m_backend) {
        Backend* backend = m_backend.get();
        m_uploads = m_speechFactory(*m_config, [backend] { return backend->speechToken(); });
    }
}

}  // namespace orvane
