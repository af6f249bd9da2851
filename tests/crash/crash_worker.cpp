// The pill process as the crash harness drives it: the real PillProcess (controller,
// account, backend, outbox, kept dictation, speech client, settings following) against the
// local stand-in named by the endpoint variables, with the operating system's parts faked:
// a recorder fed with a tone, a focused text field, a clipboard and keys that go nowhere.
// It makes dictations one after the other and writes what happens to an event file, one
// line per event, each with a single write() so that a SIGKILL never leaves half a line:
//
//   up <uid> <phase>            started (a kept dictation shows as "error")
//   startfail <message>         the start-up failed
//   retry <id|?>                the kept dictation (its identifier when on disk) is being
//                               sent again
//   start <k> [unjournaled] / long <k> <id> / stop <k>
//                               dictation k began (not written to disk as it goes while
//                               another is kept), its audio is on disk, it was ended by the
//                               second press
//   offline <k>                 dictation k records on without a connection
//   phase <name>                every phase the controller enters
//   background                  a kept dictation is being transcribed without a press
//   waiting                     its text waits for the shortcut
//   inserted <k|-> <text>       the text of dictation k (or of a retried one) went into the
//                               focused field
//   kept <text?>                the dictation failed and is kept for a retry
//   drained                     (--drain) nothing kept and the outbox is empty
//   config written / config failed <message>
//                               (--update-config) the outcome of a setting's change
//
// Dictation k lasts 3200 * (15 + k) bytes (1.5 s + k tenths of a second) and its first sample
// is 20000 + k, so that the audio the account holds tells which dictation it is.
//
//   crash_worker --events FILE --first K [--count N] [--hold-start MS] [--drain] [--update-config JSON]
//
// --hold-start waits that long between "start" and the press, so that the harness can arrange
// the stand-in for the dictation itself (after the retry of a kept one at start).

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "cloud/account.h"
#include "config/app_config.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "pill/pill_process.h"
#include "pill/pill_state.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "speech/kept_dictation.h"
#include "speech/outbox.h"
#include "support/fake_panel_launcher.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

int eventFile = -1;
int currentDictation = -1;  // the number of the dictation being made; -1 while retrying

void event(const std::string& line) {
    const std::string whole = line + "\n";
    if (eventFile >= 0) (void)!::write(eventFile, whole.data(), whole.size());
}

std::size_t dictationBytes(int k) { return std::size_t(3200) * std::size_t(15 + k); }

// 100 ms of a 440 Hz tone, loud enough to count as speech, continuing the phase of the
// chunk before. The first sample of a dictation is 20000 + k: whatever part of it reaches the
// account says which dictation it was.
std::vector<std::uint8_t> toneChunk(std::size_t& sample, int k) {
    std::vector<std::uint8_t> out;
    out.reserve(3200);
    for (int i = 0; i < 1600; ++i, ++sample) {
        auto v = std::int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(sample) / 16000.0));
        if (sample == 0) v = std::int16_t(20000 + k);
        out.push_back(std::uint8_t(std::uint16_t(v) & 0xff));
        out.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
    return out;
}

struct Worker {
    FakePlatform fakes;
    std::shared_ptr<FakeSecretProtector> protector = std::make_shared<FakeSecretProtector>();
    test::FakePanelLauncher panels;
    QWidget window;
    std::unique_ptr<PillProcess> process;
    int first = 0;
    int count = 0;
    int holdStartMs = 0;
    bool drain = false;

    DictationController& pill() { return process->controller(); }

    Future<void> waitUntilResting() {
        for (int i = 0; i < 1500 && (pill().busy() || pill().phase() == Phase::starting); ++i) co_await delay(20ms);
    }

    Future<void> retryKept() {
        currentDictation = -1;
        std::string id = "?";
        try {
            if (auto kept = KeptDictation::load(dataFolder(), pill().account()->uid().value_or(""))) id = kept->id;
        } catch (const std::exception&) {
        }
        event("retry " + id);
        co_await pill().toggle();
        co_await waitUntilResting();
    }

    Future<void> dictate(int k) {
        // The shortcut would retry a kept dictation rather than start a new one.
        if (pill().phase() == Phase::error && pill().hasKept()) co_await retryKept();
        // While another dictation is kept, a new one is not written to disk as it goes.
        event("start " + std::to_string(k) + (pill().hasKept() ? " unjournaled" : ""));
        currentDictation = k;
        if (holdStartMs > 0) co_await delay(std::chrono::milliseconds(holdStartMs));
        co_await pill().toggle();
        std::size_t sample = 0;
        bool announced = false;
        bool offline = false;
        for (std::size_t fed = 0; fed < dictationBytes(k) && pill().busy(); fed += 3200) {
            fakes.recorder->deliver(toneChunk(sample, k));
            if (!offline && pill().recordingOffline()) {
                offline = true;
                event("offline " + std::to_string(k));
            }
            if (!announced && fed + 3200 >= DictationController::keepThreshold && KeptDictation::stored(dataFolder())) {
                announced = true;
                const auto kept = KeptDictation::load(dataFolder(), pill().account()->uid().value_or(""));
                event("long " + std::to_string(k) + " " + (kept ? kept->id : std::string("?")));
            }
            co_await delay(10ms);  // ten times faster than speech
        }
        event("stop " + std::to_string(k));
        if (pill().busy()) co_await pill().toggle();
        co_await waitUntilResting();
        // Kept for want of a connection: transcribed in the background once it is back (the
        // stand-in is reachable, so at once), then inserted by the shortcut, as a user would.
        for (int i = 0; i < 100 && pill().phase() == Phase::error && pill().offline(); ++i) co_await delay(20ms);
        co_await waitUntilResting();
        if (pill().phase() == Phase::waiting) {
            co_await delay(300ms);
            co_await pill().toggle();
            co_await waitUntilResting();
        }
        if (pill().phase() == Phase::error && pill().hasKept()) {
            co_await delay(100ms);
            co_await retryKept();
        }
    }

    Future<void> run() {
        co_await nextTurn();  // inside the event loop, so that exit() ends it
        co_await process->start();
        Account* account = pill().account();
        if (!account || !account->signedIn()) {
            event("startfail " + pill().message().toStdString());
            QCoreApplication::exit(3);
            co_return;
        }
        event("up " + account->uid().value_or("") + " " + phaseName(pill().phase()));
        if (pill().phase() == Phase::error && !pill().hasKept()) {
            event("startfail " + pill().message().toStdString());
            QCoreApplication::exit(3);
            co_return;
        }
        if (pill().hasKept()) co_await retryKept();
        if (drain) {
            // Until nothing is kept and the outbox has delivered everything (30 s at most).
            for (int i = 0; i < 300; ++i) {
                if (pill().hasKept() && (pill().resting() || pill().phase() == Phase::waiting)) co_await retryKept();
                std::error_code ec;
                const auto folder = pill().outbox()->folder();
                const bool empty = !std::filesystem::exists(folder, ec) || std::filesystem::is_empty(folder, ec);
                if (empty && !pill().hasKept() && !KeptDictation::stored(dataFolder())) {
                    event("drained");
                    QCoreApplication::exit(0);
                    co_return;
                }
                if (!pill().outbox()->flushing()) {
                    try {
                        co_await pill().outbox()->flush();
                    } catch (const std::exception& e) {
                        event(std::string("flushfail ") + e.what());
                    }
                }
                co_await delay(100ms);
            }
            event("notdrained");
            QCoreApplication::exit(4);
            co_return;
        }
        for (int k = first; count == 0 || k < first + count; ++k) {
            co_await dictate(k);
            co_await delay(50ms);
        }
        // As a user who does not quit at once: what the outbox holds or sends goes out first.
        for (int i = 0; i < 100 && (pill().outbox()->flushing() || pill().outbox()->held() > 0); ++i)
            co_await delay(100ms);
        QCoreApplication::exit(0);
    }
};

}  // namespace

// The worker always hands the pill its own protector; the platform's keyring is not linked.
std::unique_ptr<SecretProtector> orvane::makeSecretProtector() { return std::make_unique<FakeSecretProtector>(); }

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"events", "Event file (appended to).", "file"});
    parser.addOption({"first", "Number of the first dictation.", "k", "0"});
    parser.addOption({"count", "Dictations to make (0: until killed).", "n", "0"});
    parser.addOption({"hold-start", "Milliseconds between a dictation's start event and its press.", "ms", "0"});
    parser.addOption({"drain", "Only deliver what is kept and filed, then end."});
    parser.addOption(
        {"update-config", "Only merge this JSON object into config.json, as a setting's change does.", "json"});
    parser.process(app);
    eventFile = ::open(parser.value("events").toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (eventFile < 0) return 2;
    if (parser.isSet("update-config")) {
        try {
            AppConfig::update(nlohmann::ordered_json::parse(parser.value("update-config").toStdString()));
            event("config written");
        } catch (const std::exception& e) {
            event(std::string("config failed ") + errorText(e).toStdString());
        }
        return 0;
    }

    Worker worker;
    worker.first = parser.value("first").toInt();
    worker.count = parser.value("count").toInt();
    worker.holdStartMs = parser.value("hold-start").toInt();
    worker.drain = parser.isSet("drain");
    worker.fakes.focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
    worker.process = std::make_unique<PillProcess>(
        &worker.window, PillProcess::Dependencies{worker.fakes.platform, worker.panels, {}, worker.protector});
    worker.process->onQuit = [](int code) { QCoreApplication::exit(code); };
    DictationController& pill = worker.process->controller();
    QObject::connect(&pill, &DictationController::phaseChanged, [&pill](Phase phase) {
        event(std::string("phase ") + phaseName(phase) +
              (phase == Phase::error ? " " + pill.message().toStdString() : std::string()));
        if (phase == Phase::done && pill.lastText())
            event("inserted " + (currentDictation < 0 ? std::string("-") : std::to_string(currentDictation)) + " " +
                  pill.lastText()->toStdString());
        if (phase == Phase::error && pill.hasKept()) event("kept");
        if (phase == Phase::processing && pill.transcribingInBackground()) event("background");
        if (phase == Phase::waiting) event("waiting");
    });
    detach(worker.run());
    return QApplication::exec();
}
