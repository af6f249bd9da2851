// The dictation itself: start, stop, cancel, retry, delivery, failures, the kept dictation
// and the network watchdog.

#include "pill/dictation_controller.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "cloud/account.h"
#include "cloud/account_exception.h"
#include "cloud/backend.h"
#include "cloud/backend_exception.h"
#include "cloud/environment.h"
#include "core/async.h"
#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "input/text_inserter.h"
#include "pill/journal.h"
#include "pill/panel_launcher.h"
#include "pill/pill_position.h"
#include "pill/status_strip.h"
#include "platform/platform.h"
#include "platform/secret_protector.h"
#include "settings/l10n.h"
#include "speech/kept_dictation.h"
#include "speech/kleos.h"
#include "speech/outbox.h"
#include "speech/sound_wake.h"

namespace orvane {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

bool recordingPhase(Phase p) { return p == Phase::starting || p == Phase::recording; }

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendException& e) {
        return std::to_string(e.code()) + " " + e.message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

DictationSession::Uploads realSpeech(const AppConfig& config, SpeechClient::TokenSource token) {
    auto client = std::make_shared<SpeechClient>(config, std::move(token));
    return [client] { return client->start(); };
}

}  // namespace

DictationController::DictationController(QWidget* window, Dependencies deps, bool selfTest)
    : m_window(window),
      m_platform(deps.platform),
      m_panels(deps.panels),
      m_speechFactory(deps.speech ? std::move(deps.speech) : SpeechFactory(realSpeech)),
      m_protector(deps.protector),
      m_inserter(std::make_unique<TextInserter>(*deps.platform.keys, *deps.platform.clipboard)),
      m_placement(window),
      m_selfTest(selfTest) {
    StatusStrip::Actions actions;
    actions.openPanel = [this] { _openPanel(); };
    actions.quit = [this] { detach(_quit()); };
    actions.cancel = [this] { detach(_cancel()); };
    actions.stop = [this] { detach(_stop()); };
    actions.copyLast = [this] { detach(_copyLast()); };
    actions.close = [this] { _set(Phase::idle); };
    actions.retry = [this] { detach(_retry()); };
    actions.dismiss = [this] { _dismiss(); };
    actions.dragStart = [this] { m_placement._dragStart(); };
    actions.dragUpdate = [this] { m_placement._dragUpdate(); };
    actions.dragEnd = [this] { m_placement._dragEnd(); };
    m_strip = new StatusStrip(actions, window);
    if (window) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_strip);
    }
    m_strip->show(viewState());

    m_maximumTimer.setSingleShot(true);
    connect(&m_maximumTimer, &QTimer::timeout, this, [this] { detach(_stop()); });
    m_dismissTimer.setSingleShot(true);
    connect(&m_dismissTimer, &QTimer::timeout, this, [this] { _set(Phase::idle); });
    m_wakeTimer.setInterval(1000);
    connect(&m_wakeTimer, &QTimer::timeout, this, [] { SoundWake::update(); });
    m_watchdog.setInterval(std::chrono::milliseconds(watchdogPeriod));
    connect(&m_watchdog, &QTimer::timeout, this, [this] { detach(_watchNetwork()); });
}

std::optional<std::string> DictationController::uid() const {
    if (!m_account || !m_account->signedIn()) return std::nullopt;
    return m_account->uid();
}

PillState DictationController::viewState() const {
    PillState s;
    s.phase = m_phase;
    s.message = m_message;
    s.signedIn = !m_account || m_account->signedIn();
    s.hotkeyLabel = m_hotkeyLabel;
    s.pasteLabel = m_pasteLabel;
    s.kept = m_kept.has_value();
    s.levels = m_levels;
    return s;
}

// --- L -------------------------------------------------------------------------------

void DictationController::_set(Phase phase, QString message) {
    m_dismissTimer.stop();
    m_phase = phase;
    m_message = std::move(message);
    if (m_strip) m_strip->show(viewState());
    m_placement._place(pillSize(phase));
    if (onPhase) onPhase(phase);
}

void DictationController::dismissAfter(std::chrono::milliseconds delay) { m_dismissTimer.start(delay); }

bool DictationController::_resting() const {
    if (m_failing) return false;
    switch (m_phase) {
    case Phase::idle:
    case Phase::done:
    case Phase::ready: return true;
    case Phase::error: return !m_kept.has_value();
    default: return false;
    }
}

void DictationController::_openPanel() {
    m_inserter->allowNextWindowInFront();
    m_panels.openSettings();
}

// --- A -------------------------------------------------------------------------------

Future<void> DictationController::_init() {
    const auto alive = m_lifetime.token();
    std::exception_ptr error;
    try {
        std::filesystem::create_directories(dataFolder());
        if (auto anchor = PillPosition::load(m_window ? m_window->devicePixelRatioF() : 1.0))
            m_placement.setAnchor(anchor);
        const AppConfig config = AppConfig::load();
        m_account = std::make_unique<Account>(Environment::named(config.environment()), dataFolder(),
                                              m_protector ? m_protector : makeSecretProtector());
        m_backend = std::make_unique<Backend>(*m_account);
        m_outbox = std::make_unique<Outbox>(*m_backend, dataFolder() / "outbox");
        co_await signInLocalUser();
        if (!alive) co_return;
        setUpTray();
        m_stamp = _configStamp();
        co_await _applyConfig(config);
        if (!alive) co_return;
        SoundWake::use(m_platform.sound.get(), m_platform.idle.get());
        SoundWake::update();
        m_wakeTimer.start();
        // Open the microphone once, so that the first dictation does not wait for it.
        co_await m_platform.recorder->start(m_deviceId, [](std::span<const std::uint8_t>) {},
                                            [](const std::string&) {});
        if (!alive) co_return;
        co_await m_platform.recorder->stop();
        if (!alive) co_return;
        _set(Phase::idle);
        m_watchdog.start();
        if (m_account->signedIn()) {
            _readKleos();
            detach(m_outbox->flush());
            if (!m_selfTest) _loadKept();
        }
        if (!m_selfTest) {
            _openPanel();
        } else {
            m_selfTesting = true;
            for (int i = 0; i < 3; ++i) {
                co_await _toggle();
                if (!alive) co_return;
                co_await delay(std::chrono::milliseconds(2500));
                if (!alive) co_return;
                co_await _toggle();
                if (!alive) co_return;
                co_await delay(std::chrono::milliseconds(2000));
                if (!alive) co_return;
            }
            m_selfTesting = false;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) {
        m_selfTesting = false;
        _set(Phase::error, orvane::tr().msgCouldNotStart(_reason(error)));
    }
}

// The local stand-in cloud has no accounts of its own: a development run names one in
// ORVANE_LOCAL_USER ("email:password"), created on first use. Only for the environment "local".
Future<void> DictationController::signInLocalUser() {
    const QString user = qEnvironmentVariable("ORVANE_LOCAL_USER");
    const qsizetype colon = user.indexOf(QLatin1Char(':'));
    if (m_account->environment().name() != "local" || m_account->signedIn() || colon <= 0) co_return;
    const std::string email = user.left(colon).toStdString();
    const std::string password = user.mid(colon + 1).toStdString();
    bool exists = false;
    try {
        co_await m_account->signUp(email, password);
    } catch (const AccountException& e) {
        exists = e.kind() == AccountError::emailInUse;
    } catch (const std::exception&) {
    }
    if (!exists) co_return;
    try {
        co_await m_account->signIn(email, password);
    } catch (const std::exception&) {
        // The pill then offers "Log in".
    }
}

// --- B -------------------------------------------------------------------------------

Future<void> DictationController::_toggle() {
    m_inserter->keepMenuBarClosed();
    if (m_failing) co_return;
    if (recordingPhase(m_phase)) {
        co_await _stop();
        co_return;
    }
    if (m_phase == Phase::processing || !m_uploads || !m_account) co_return;
    if (!m_account->signedIn()) {
        _openPanel();
    } else if (m_phase == Phase::error && m_kept) {
        co_await _retry();
    } else {
        co_await _start();
    }
}

// --- C -------------------------------------------------------------------------------

Future<void> DictationController::_start() {
    const auto alive = m_lifetime.token();
    m_startClock.start();
    m_micStartMs.reset();
    m_streamDone.reset();
    m_audio.clear();
    m_levels.fill(0);
    _set(Phase::starting);
    std::exception_ptr error;
    try {
        m_backend->startDictation(false);
        auto self = std::make_shared<DictationSession*>(nullptr);
        auto onError = [this, alive, self](std::exception_ptr e) {
            // Reported on the next turn, so that a failure while the session is being
            // built finds it in place.
            QTimer::singleShot(0, this, [this, alive, self, e] {
                if (!alive || m_session.get() != *self || !recordingPhase(m_phase)) return;
                detach(_fail(e));
            });
        };
        Backend* backend = m_backend.get();
        m_session = std::make_unique<DictationSession>(
            m_uploads,
            [backend](std::string t, std::int64_t ms, std::optional<std::string> previous, bool continues) {
                return backend->format(std::move(t), ms, std::move(previous), continues);
            },
            m_kleosEnabled ? DictationSession::CommandTest(startsWithKleos) : DictationSession::CommandTest(),
            onError);
        *self = m_session.get();
        m_feeding = true;
        detach(m_backend->warm());
        auto done = std::make_shared<Promise<void>>();
        m_streamDone = done;
        // Named, not written inside the co_await: g++ 12 destroys a capturing lambda
        // temporary of an awaited call twice, which released `done` once too often.
        AudioRecorder::ChunkHandler onChunk = [this, alive](std::span<const std::uint8_t> chunk) {
            if (alive) _onChunk(chunk.data(), chunk.size());
        };
        AudioRecorder::EndHandler onEnd = [done](const std::string&) {
            if (!done->isDone()) done->set();
        };
        co_await m_platform.recorder->start(m_deviceId, std::move(onChunk), std::move(onEnd));
        if (!alive) co_return;
        m_micKeptAwake = SoundWake::awake();
        m_micName = m_deviceLabel.empty() ? SoundWake::defaultMicrophone() : m_deviceLabel;
        m_startNote = std::string("silence=") + (*m_micKeptAwake ? "oui" : "non") +
                      " flux=" + std::to_string(m_startClock.elapsed());
        if (recordingPhase(m_phase)) m_maximumTimer.start(std::chrono::milliseconds(maximumDictation));
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) co_await _fail(error);
}

void DictationController::_onChunk(const std::uint8_t* data, std::size_t size) {
    if (!m_feeding || !m_session) return;
    if (!m_micStartMs) {
        m_micStartMs = m_startClock.elapsed();
        if (m_phase == Phase::starting) _set(Phase::recording);
        if (m_config && m_config->readySound()) SoundWake::playNote();
    }
    const std::string_view chunk(reinterpret_cast<const char*>(data), size);
    m_audio.append(chunk);
    m_session->addAudio(chunk);
    if (!m_levelClock.isValid() || m_levelClock.elapsed() > 59) {
        m_levelClock.start();
        std::rotate(m_levels.begin(), m_levels.begin() + 1, m_levels.end());
        m_levels.back() = std::clamp((m_session->level() + 55.0) / 40.0, 0.0, 1.0);
        if (m_strip) m_strip->show(viewState());
    }
}

Future<void> DictationController::stopRecorder() {
    const auto alive = m_lifetime.token();
    const auto done = m_streamDone;
    co_await m_platform.recorder->stop();
    if (!alive) co_return;
    if (done) {
        try {
            co_await withTimeout(done->future(), streamEndWait, "audio stream end");
        } catch (const TimeoutError&) {
            // The stream did not report its end: go on with what arrived.
        }
    }
}

// --- D, E, F -------------------------------------------------------------------------

Future<void> DictationController::_stop() {
    if (!recordingPhase(m_phase)) co_return;
    const auto alive = m_lifetime.token();
    m_maximumTimer.stop();
    _set(Phase::processing);
    QElapsedTimer stopwatch;
    stopwatch.start();
    std::exception_ptr error;
    try {
        co_await stopRecorder();
        if (!alive || m_phase != Phase::processing) co_return;
        m_feeding = false;
        DictationResult result =
            co_await withTimeout(m_session->finish(), resultWait, "no transcript within 70 seconds");
        if (!alive || m_phase != Phase::processing) co_return;
        std::string audio = std::move(m_audio);
        m_audio.clear();
        co_await _deliver(std::move(result), std::move(audio), stopwatch);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive && m_phase == Phase::processing) co_await _fail(error);
}

Future<void> DictationController::_cancel() {
    if (!recordingPhase(m_phase)) co_return;
    const auto alive = m_lifetime.token();
    m_maximumTimer.stop();
    m_feeding = false;
    if (m_session) m_session->abort();
    try {
        co_await stopRecorder();
    } catch (...) {
    }
    if (!alive) co_return;
    m_audio.clear();
    _log("journal.txt", journalTime() + "\n  ANNULÉE");
    _set(Phase::idle);
}

Future<void> DictationController::_retry() {
    if (!m_kept || m_phase != Phase::error) co_return;
    const auto alive = m_lifetime.token();
    _set(Phase::processing);
    QElapsedTimer stopwatch;
    stopwatch.start();
    std::exception_ptr error;
    try {
        m_backend->startDictation(true);
        Backend* backend = m_backend.get();
        m_audio.clear();
        m_feeding = false;
        m_session = std::make_unique<DictationSession>(
            m_uploads,
            [backend](std::string t, std::int64_t ms, std::optional<std::string> previous, bool continues) {
                return backend->format(std::move(t), ms, std::move(previous), continues);
            },
            m_kleosEnabled ? DictationSession::CommandTest(startsWithKleos) : DictationSession::CommandTest(),
            DictationSession::ErrorHandler(), m_keptProgress);
        const std::string audio = *m_kept;
        const std::size_t from = std::size_t(std::clamp<std::int64_t>(m_keptProgress.bytes, 0, std::int64_t(audio.size())));
        const std::string_view rest = std::string_view(audio).substr(from);
        for (std::size_t i = 0; i < rest.size(); i += retryChunk) m_session->addAudio(rest.substr(i, retryChunk));
        const auto wait = std::chrono::milliseconds(resultWait) + std::chrono::seconds(rest.size() / 64000);
        DictationResult result = co_await withTimeout(m_session->finish(), wait, "no transcript in time");
        if (!alive || m_phase != Phase::processing) co_return;
        co_await _deliver(std::move(result), audio, stopwatch);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive && m_phase == Phase::processing) co_await _fail(error);
}

// --- G -------------------------------------------------------------------------------

Future<void> DictationController::_deliver(DictationResult result, std::string audio, QElapsedTimer stopwatch) {
    const auto alive = m_lifetime.token();
    if (result.command) {
        if (!m_selfTesting) {
            std::exception_ptr error;
            try {
                co_await m_backend->sendRecording(Outbox::wav(audio), result.audioMs());
            } catch (...) {
                error = std::current_exception();
            }
            if (!alive) co_return;
            if (error) {
                _keep(audio, m_session ? m_session->progress() : DictationProgress{});
                std::rethrow_exception(error);
            }
        }
        _keep(std::nullopt);
        kleosTimingLine(result, stopwatch.elapsed());
        _set(Phase::done, orvane::tr().msgSentToKleos());
        dismissAfter(std::chrono::seconds(3));
        co_return;
    }

    const QString text = q(result.text());
    _keep(std::nullopt);
    const bool visible = !text.trimmed().isEmpty();
    std::optional<FocusedElement> element;
    bool inserted = false;
    if (visible && !m_selfTesting) {
        element = co_await _insert(text);
        if (!alive) co_return;
        inserted = !(element && element->kind() == FocusKind::notText);
    }
    timingLine(result, stopwatch.elapsed(), std::size_t(text.size()), inserted ? element : std::nullopt);
    if (m_config && m_config->keepRecordings()) {
        const std::string name = _saveRecording(audio);
        _log("journal.txt", journalTime() + " " + name + " (" + std::to_string(result.segments.size()) +
                                " morceau(x))\n  BRUT  : " + result.raw() + "\n  FINAL : " + result.text());
    }
    if (visible) {
        if (!m_selfTesting) {
            std::optional<std::string> language;
            if (m_config && m_config->languageCodes().size() == 1) language = m_config->languageCodes().front();
            detach(m_outbox->add(audio, result.raw(), result.text(), result.audioMs(), language, m_micKeptAwake,
                                 m_micName.empty() ? std::nullopt : std::optional<std::string>(m_micName),
                                 m_micStartMs ? std::optional<std::int64_t>(*m_micStartMs) : std::nullopt));
        } else {
            _set(Phase::done);
            dismissAfter(std::chrono::seconds(2));
        }
    } else {
        _set(Phase::error, orvane::tr().msgNoSpeech());
    }
}

void DictationController::timingLine(const DictationResult& result, qint64 elapsedMs, std::size_t textLength,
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
    _log("timings.csv", line);
}

void DictationController::kleosTimingLine(const DictationResult& result, qint64 elapsedMs) {
    const SegmentResult last = result.segments.empty() ? SegmentResult{} : result.segments.back();
    std::string line = timingTime();
    line += ";" + (m_config ? m_config->engine() : std::string("sync"));
    line += ";backend;kleos";
    line += ";" + std::to_string(result.audioMs());
    line += ";" + std::to_string(last.transcribeMs);
    line += ";0;" + std::to_string(elapsedMs) + ";0";
    line += ";" + (m_micStartMs ? std::to_string(*m_micStartMs) : std::string());
    line += ";" + std::to_string(result.segments.size()) + ";";
    _log("timings.csv", line);
}

std::string DictationController::_saveRecording(std::string_view audio) {
    const std::string name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss")).toStdString() + ".wav";
    const std::filesystem::path folder = dataFolder() / "recordings";
    std::filesystem::create_directories(folder);
    writeFileAtomically(folder / name, Outbox::wav(audio));
    return name;
}

// --- H -------------------------------------------------------------------------------

Future<std::optional<FocusedElement>> DictationController::_insert(QString text) {
    const auto alive = m_lifetime.token();
    m_lastText = text;
    co_await m_inserter->waitForModifiersReleased();
    if (!alive) co_return std::nullopt;
    std::optional<FocusedElement> element = FocusedElement::read(*m_platform.focus);
    if (element && element->kind() == FocusKind::notText) {
        _set(Phase::ready);
        dismissAfter(std::chrono::seconds(10));
        co_return element;
    }
    if (m_config && m_config->insertMode() == "type") {
        m_inserter->type(text);
    } else {
        co_await m_inserter->paste(text);
        if (!alive) co_return element;
    }
    _set(Phase::done);
    dismissAfter(std::chrono::seconds(2));
    co_return element;
}

// --- I -------------------------------------------------------------------------------

bool DictationController::_isNetwork(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const IoError&) {
        return true;
    } catch (const TimeoutError&) {
        return true;
    } catch (const HttpError& e) {
        return !std::string_view(e.what()).starts_with("AssemblyAI");
    } catch (const AccountException& e) {
        // The account reports a connection failure as its own kind.
        return e.kind() == AccountError::offline;
    } catch (...) {
        return false;
    }
}

QString DictationController::_reason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& e) {
        return q(e.what());
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("?");
    }
}

Future<void> DictationController::_fail(std::exception_ptr error) {
    if (m_failing) co_return;
    const auto alive = m_lifetime.token();
    m_failing = true;
    m_maximumTimer.stop();
    m_feeding = false;
    if (m_session) m_session->abort();
    try {
        _log("journal.txt", journalTime() + "\n  ERREUR : " + describe(error));
    } catch (...) {
        m_failing = false;
        throw;
    }
    try {
        co_await stopRecorder();
    } catch (...) {
    }
    if (!alive) co_return;
    try {
        std::string audio = std::move(m_audio);
        m_audio.clear();
        const DictationProgress progress = m_session ? m_session->progress() : DictationProgress{};
        if (m_kept) {
            _keep(*m_kept, progress);
        } else if (audio.size() >= keepThreshold && !m_selfTesting) {
            _keep(std::move(audio), progress);
        }
        bool unauthorised = false;
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const BackendException& e) {
            unauthorised = e.code() == 401;
            message = errorText(e);
        } catch (const AccountException& e) {
            message = errorText(e);
        } catch (const std::exception& e) {
            message = orvane::tr().msgError(q(e.what()));
        } catch (...) {
            message = orvane::tr().msgError(QStringLiteral("?"));
        }
        if (unauthorised && m_account) m_account->signOut();
        m_offline = _isNetwork(error);
        if (m_offline) _resetConnections();
        const AppLocalizations& t = orvane::tr();
        if (m_offline) message = m_kept ? t.msgNoInternetKept() : t.msgNoInternet();
        else if (m_kept) message = t.msgDictationKept(message);
        _set(Phase::error, message);
        m_failing = false;
    } catch (...) {
        m_failing = false;
        throw;
    }
}

// --- J -------------------------------------------------------------------------------

void DictationController::_keep(std::optional<std::string> audio, DictationProgress progress) {
    const std::optional<std::string> id = uid();
    if (!audio) {
        if (m_kept) KeptDictation::clear(dataFolder());
    } else if (id) {
        if (m_kept && *m_kept == *audio) KeptDictation::update(dataFolder(), *id, progress);
        else KeptDictation::save(dataFolder(), *id, *audio, progress);
    }
    m_kept = std::move(audio);
    m_keptProgress = std::move(progress);
}

void DictationController::_loadKept() {
    const std::optional<std::string> id = uid();
    if (m_kept || !id || m_selfTest) return;
    std::optional<KeptDictation> stored = KeptDictation::load(dataFolder(), *id);
    if (!stored) return;
    m_kept = std::move(stored->audio);
    m_keptProgress = std::move(stored->progress);
    _set(Phase::error, orvane::tr().msgKeptPressToInsert(m_hotkeyLabel));
}

void DictationController::_dismiss() {
    _keep(std::nullopt);
    m_offline = false;
    _set(Phase::idle);
}

// --- K -------------------------------------------------------------------------------

Future<bool> DictationController::_online() {
    // The speech service's host for synchronous transcription, port 443 (the local stand-in's
    // own port when it serves plain HTTP).
    const QUrl url(q(m_account ? m_account->environment().speechSyncHost()
                               : Environment::named("production").speechSyncHost()));
    const int port = url.scheme() == QLatin1String("http") ? url.port(80) : 443;
    // The probe's answer resumes this coroutine from inside the socket's own signal: the
    // socket goes on the next turn of the event loop, never in the middle of its emission.
    std::shared_ptr<QTcpSocket> socket(new QTcpSocket(), [](QTcpSocket* s) {
        s->abort();
        s->deleteLater();
    });
    auto promise = std::make_shared<Promise<bool>>();
    QObject::connect(socket.get(), &QTcpSocket::connected, socket.get(), [promise, s = socket.get()] {
        if (!promise->isDone()) promise->set(true);
        s->abort();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, socket.get(), [promise] {
        if (!promise->isDone()) promise->set(false);
    });
    socket->connectToHost(url.host(), quint16(port));
    bool online = false;
    try {
        online = co_await withTimeout(promise->future(), std::chrono::seconds(2), "probe");
    } catch (...) {
        online = false;
    }
    co_return online;
}

Future<void> DictationController::_watchNetwork() {
    if (m_watching) co_return;
    m_watching = true;
    const auto alive = m_lifetime.token();
    const auto busy = [this] { return recordingPhase(m_phase) || m_phase == Phase::processing; };
    try {
        if (busy()) {
            const bool online = co_await _online();
            if (!alive) co_return;
            m_networkMisses = online ? 0 : m_networkMisses + 1;
            if (m_networkMisses > 1 && busy()) {
                m_networkMisses = 0;
                co_await _fail(std::make_exception_ptr(
                    IoError(IoError::Kind::refused, "the speech service cannot be reached")));
                if (!alive) co_return;
            }
        } else {
            m_networkMisses = 0;
            co_await _followSettings();
            if (!alive) co_return;
            if (m_phase == Phase::error && m_offline) {
                const bool online = co_await _online();
                if (!alive) co_return;
                if (online && m_phase == Phase::error && m_offline) {
                    m_offline = false;
                    _resetConnections();
                    if (!m_kept) _set(Phase::idle);
                    else _set(Phase::error, orvane::tr().msgConnectionRestored(m_hotkeyLabel));
                }
            }
        }
    } catch (...) {
    }
    if (alive) m_watching = false;
}

void DictationController::_resetConnections() {
    if (m_backend) m_backend->resetConnections();
    if (m_account) m_account->resetConnections();
    if (m_config && m_backend) {
        Backend* backend = m_backend.get();
        m_uploads = m_speechFactory(*m_config, [backend] { return backend->speechToken(); });
    }
}

}  // namespace orvane
