// Figures of the pill process, side by side, measured twice:
// - the real program on the headless desktop against the local stand-in cloud, typing into
//   a real editor: shortcut to first audio chunk, stop to text in the editor (with and
//   without the stand-in's own time), start to idle, resident memory, CPU while recording;
// - the controller alone with the recording fakes (the audio fed in real time where time
//   matters; the speech service answers at once; the backend is the stand-in on loopback):
//   its own share of stop to text, the same for a dictation that follows the previous one
//   at once, and memory over a 600 s dictation fed at once.
// - the audio of the dictation under way written to disk: the cost of one append of 100 ms
//   of audio over a 600 s dictation, and of a rewrite of its description, on the event
//   loop's thread.
// Argument: number of dictations (default 20), or "journal" for the last figures alone.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_figures.h"
#include "cloud/account.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "handoff/panel_launcher.h"
#include "input/text_inserter.h"
#include "pill/dictation_controller.h"
#include "pill/pill_process.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "speech/kept_dictation.h"
#include "support/desktop.h"
#include "support/fake_panel_launcher.h"
#include "support/local_cloud.h"
#include "support/pill_process.h"
#include "support/spoken_audio.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;
using namespace std::chrono_literals;

namespace {

struct InstantUpload : LiveUpload {
    std::size_t bytes = 0;
    void add(std::string_view chunk) override { bytes += chunk.size(); }
    Future<SpeechResult> finish() override {
        return Future<SpeechResult>::ready({"a short dictated sentence", std::nullopt, std::int64_t(bytes / 32)});
    }
    void abort() override {}
    void onBroken(std::function<void(std::exception_ptr)>) override {}
};

double cpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

void spin(std::chrono::milliseconds ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::vector<std::uint8_t> tone(int ms) { return test::squareWavePcm(ms, 6000); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// CPU time of another process, from /proc.
double cpuMsOf(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Whether a settings process of the pill whose data folder is `appData` runs: the pill starts
// it once it is idle, its shortcuts taken and its microphone opened once. Only processes
// numbered after the pill are read, so that the look costs the machine little.
bool settingsProcessStarted(const QString& appData, qint64 pill) {
    // Read through QFile: a process may end while it is read, which std::ifstream raises.
    const auto contents = [](const std::filesystem::path& path) {
        QFile file(QString::fromStdString(path.string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray wanted = "APPDATA=" + appData.toUtf8();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])) || std::stoll(name) <= pill) continue;
        const QByteArray args = contents(entry.path() / "cmdline");
        if (!args.contains("orvane_desktop") || !args.contains("--panel")) continue;
        if (contents(entry.path() / "environ").split('\0').contains(wanted)) return true;
    }
    return false;
}

// Published figures of other dictation tools, beside ours: "peers X-Y ms, N-M times ours".
struct PeerFigure {
    double low, high;
    const char* unit;
};
constexpr PeerFigure peersMicrophoneReady{80, 215, "ms"};  // shortcut to microphone ready
constexpr PeerFigure peersPaste{100, 214, "ms"};           // text pasted after the stop
constexpr PeerFigure peersResident{500, 500, "MB"};        // resident memory of an Electron peer

std::string besidePeers(double ours, PeerFigure peer) {
    char text[160];
    const double floor = std::max(ours, 0.1);
    if (peer.low == peer.high)
        std::snprintf(text, sizeof text, "peers %.0f %s, %.0f times ours", peer.low, peer.unit, peer.low / floor);
    else
        std::snprintf(text, sizeof text, "peers %.0f-%.0f %s, %.0f-%.0f times ours", peer.low, peer.high, peer.unit,
                      peer.low / floor, peer.high / floor);
    return text;
}

// The real program, as a user runs it.
void realProgram(test::HeadlessDesktop& desktop, int runs) {
    test::PillProcess pill(desktop);
    pill.writeConfig(R"({"environment": "local", "ui_language": "en"})");
    desktop.launch("mousepad", {"--disable-server"});
    const auto editor = desktop.waitForWindow("Mousepad");
    QElapsedTimer clock;
    clock.start();
    QProcess* process = pill.launchAgain();
    desktop.waitForWindow(test::PillProcess::pillTitle, 20000);
    const double shownMs = double(clock.elapsed());
    if (!desktop.waitForWindow(test::PillProcess::settingsTitle, 20000)) {
        std::printf("real program: did not reach idle\n%s\n", qPrintable(pill.journalAndTimings()));
        return;
    }
    const double idleMs = double(clock.elapsed());
    pill.closeSettings();
    desktop.focusWindow(editor);
    spin(1000ms);
    const double rssIdle = residentMbOf(process->processId());
    const MemoryParts partsIdle = memoryPartsOf(process->processId());
    const std::string filesIdle = describeLargestFiles(process->processId(), 20);

    // The microphone hears a tone while recording (digital silence ends a dictation unsent):
    // 1.5 s per dictation, 11 s for the CPU figure.
    const QString dictation = desktop.stateDir() + "/tone-1.5s.wav", longer = desktop.stateDir() + "/tone-11s.wav";
    for (const auto& [file, seconds] : {std::pair{dictation, "1.5"}, std::pair{longer, "11"}})
        desktop.run("sox",
                    {"-n", "-r", "16000", "-c", "1", "-b", "16", file, "synth", seconds, "sine", "440", "vol", "0.3"});
    std::vector<double> total, overhead, firstChunk;
    for (int i = 0; i < runs; ++i) {
        pill.press("ctrl+space");
        desktop.run("paplay", {"-d", "mic_in", dictation});
        // Let go at once: xdotool otherwise holds the keys 12 ms, and the text waits for their
        // release (the keyboard is the shortcut's until then), which is the user's time.
        desktop.run("xdotool", {"key", "--delay", "0", "ctrl+space"});
        const QStringList lines = pill.waitForTimings(i + 1, 30s);
        if (lines.size() < i + 1) {
            std::printf("real program: dictation %d did not arrive\n%s\n", i + 1, qPrintable(pill.journalAndTimings()));
            return;
        }
        const QStringList f = lines.back().split(';');
        total.push_back(f[7].toDouble());
        overhead.push_back(f[7].toDouble() - f[5].toDouble() - f[6].toDouble());
        firstChunk.push_back(f[9].toDouble());
        spin(300ms);
    }
    const double rssAfter = residentMbOf(process->processId());
    const MemoryParts partsAfter = memoryPartsOf(process->processId());
    const std::string filesAfter = describeLargestFiles(process->processId(), 20);

    QProcess* tone = desktop.launch("paplay", {"-d", "mic_in", longer});
    pill.press("ctrl+space");
    spin(500ms);
    const double cpuBefore = cpuMsOf(process->processId());
    QElapsedTimer wall;
    wall.start();
    spin(10000ms);
    const double cpuShare = (cpuMsOf(process->processId()) - cpuBefore) / double(wall.elapsed()) * 100.0;
    pill.press("ctrl+space");
    pill.waitForTimings(runs + 1, 30s);
    tone->waitForFinished(5000);

    // Starts of the pill signed in already, as at each login: to the pill ready (idle, its
    // settings process being started), polled every 2 ms.
    std::vector<double> readyMs;
    const QString appData = QFileInfo(pill.dataFolder()).path();
    for (int i = 0; i < 5; ++i) {
        pill.stopAll();
        spin(500ms);
        QElapsedTimer started;
        started.start();
        const qint64 pid = pill.launchAgain()->processId();
        while (!settingsProcessStarted(appData, pid) && started.elapsed() < 20000) QThread::msleep(2);
        readyMs.push_back(double(started.elapsed()));
        desktop.waitForWindow(test::PillProcess::settingsTitle, 20000);
    }

    std::printf("real program on the headless desktop (%d dictations of 1.5 s pasted into mousepad)\n", runs);
    std::printf("  shortcut to first audio chunk  p50 %7.1f ms   p90 %7.1f ms   (%s)\n", percentile(firstChunk, 0.5),
                percentile(firstChunk, 0.9), besidePeers(percentile(firstChunk, 0.5), peersMicrophoneReady).c_str());
    std::printf("  stop to text in the editor     p50 %7.1f ms   p90 %7.1f ms   (all of it; %s)\n",
                percentile(total, 0.5), percentile(total, 0.9),
                besidePeers(percentile(total, 0.5), peersPaste).c_str());
    std::printf(
        "    minus transcription and formatting on the stand-in: p50 %5.1f ms   p90 %5.1f ms   (target p50 < 50 ms)\n",
        percentile(overhead, 0.5), percentile(overhead, 0.9));
    std::printf(
        "  first start (signs the user up): to pill shown %.0f ms, to the settings window shown %.0f ms   "
        "(polled every 50 ms)\n",
        shownMs, idleMs);
    std::printf(
        "  start signed in to the pill ready (idle, starting its settings process)  p50 %5.0f ms   "
        "min %5.0f ms   (5 starts, polled every 2 ms)\n",
        median(readyMs), *std::min_element(readyMs.begin(), readyMs.end()));
    std::printf("  resident memory idle %.1f MB, after %d dictations %.1f MB   (%s)\n", rssIdle, runs, rssAfter,
                besidePeers(std::max(rssIdle, rssAfter), peersResident).c_str());
    std::printf("    idle %s\n    after %s\n", describe(partsIdle).c_str(), describe(partsAfter).c_str());
    std::printf("    idle, the largest files (MB): %s\n    after, the largest files (MB): %s\n", filesIdle.c_str(),
                filesAfter.c_str());
    std::printf("  CPU while recording %.2f %% of one core   (target < 3 %%)\n", cpuShare);
}

// The journal of the dictation under way, in the data folder of the run: 6000 appends of
// 100 ms each (a 600 s dictation) and a description rewrite every 15 s of audio.
void journalFigures() {
    test::TempDataFolder folder;
    const auto chunk = tone(100);
    const std::string_view bytes(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    KeptJournal journal;
    QElapsedTimer clock;
    clock.start();
    journal.open(dataFolder(), "bench", "bench-dictation");
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    std::vector<double> appendUs, updateMs;
    DictationProgress progress;
    for (int c = 0; c < 6000; ++c) {
        clock.start();
        journal.append(bytes);
        appendUs.push_back(double(clock.nsecsElapsed()) / 1e3);
        if (c % 150 == 149) {
            progress.segments.push_back({"a short dictated sentence", "A short dictated sentence.", 15000, 0, 0});
            progress.bytes += 150 * std::int64_t(bytes.size());
            clock.start();
            journal.update(progress);
            updateMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    journal.discard();
    std::printf("audio of the dictation under way written to disk (600 s in 100 ms chunks)\n");
    std::printf("  one append       p50 %7.1f us   p99 %7.1f us   max %7.1f us\n", percentile(appendUs, 0.5),
                percentile(appendUs, 0.99), percentile(appendUs, 1.0));
    std::printf("  description rewrite (every 15 s)  p50 %6.2f ms   max %6.2f ms;   start %.2f ms\n",
                percentile(updateMs, 0.5), percentile(updateMs, 1.0), openMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "journal") {
        QCoreApplication app(argc, argv);
        journalFigures();
        return 0;
    }
    test::HeadlessDesktop desktop;
    // This process only drives: its own windows stay off any screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    test::LocalCloud cloud;
    realProgram(desktop, runs);
    test::TempDataFolder folder;
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFile("config.json")) << R"({"environment": "local"})";
    auto protector = std::make_shared<FakeSecretProtector>();
    cloud.createUser("bench@orvane.test", "secret12");
    {
        Account account(Environment::named("local"), dataFolder(), protector);
        test::await(account.signIn("bench@orvane.test", "secret12"));
    }
    FakePlatform fakes;
    fakes.focus->answer = RawFocus{false, 50004, false, std::nullopt, "editor"};
    test::FakePanelLauncher panels;
    auto speech = [](const AppConfig&, SpeechClient::TokenSource) -> DictationSession::Uploads {
        return [] { return Future<std::shared_ptr<LiveUpload>>::ready(std::make_shared<InstantUpload>()); };
    };
    QWidget window;
    const double rssBefore = residentMb();
    QElapsedTimer startClock;
    startClock.start();
    PillProcess process(&window, {fakes.platform, panels, speech, protector});
    process.onQuit = [](int) {};
    DictationController& pill = process.controller();
    test::await(process.start());
    const double startMs = double(startClock.nsecsElapsed()) / 1e6;
    spin(500ms);
    const double rssIdle = residentMb();

    // Stop to delivered text (the fake stream delivers as soon as it is asked: this is the
    // controller's own share). Each dictation records 1 s in real time, as a user's does: the
    // clipboard of the paste before has gone back by then. Then the same with the audio fed at
    // once, 50 ms after the previous dictation: that paste waits until the previous one has
    // been read (here the fixed put-back delay, the fake clipboard telling no reads), so that
    // its target never gets the newer text.
    // Two figures each: until the text is placed (the pill shows "done"), and until the
    // dictation is also filed in the outbox (its files written and synced).
    struct Delivery {
        double placedMs, filedMs;
    };
    auto dictate = [&](bool realTime) {
        test::await(pill.toggle());
        for (int c = 0; c < 10; ++c) {
            fakes.recorder->deliver(tone(100));
            if (realTime) spin(100ms);
        }
        QElapsedTimer stop;
        double placedMs = 0;
        const auto connection = QObject::connect(&pill, &DictationController::phaseChanged, [&](Phase phase) {
            if (phase == Phase::done) placedMs = double(stop.nsecsElapsed()) / 1e6;
        });
        stop.start();
        test::await(pill.toggle());
        QObject::disconnect(connection);
        return Delivery{placedMs, double(stop.nsecsElapsed()) / 1e6};
    };
    std::vector<double> stopToText, stopToFiled, backToBack;
    for (int i = 0; i < runs; ++i) {
        const Delivery d = dictate(true);
        stopToText.push_back(d.placedMs);
        stopToFiled.push_back(d.filedMs);
    }
    spin(std::chrono::milliseconds(TextInserter::restoreDelayMs));
    for (int i = 0; i < std::min(runs, 5); ++i) {
        backToBack.push_back(dictate(false).placedMs);
        spin(50ms);
    }

    // CPU while recording: 10 s of audio in 100 ms chunks, in real time.
    test::await(pill.toggle());
    const double cpuBefore = cpuMs();
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < 100; ++c) {
        fakes.recorder->deliver(tone(100));
        spin(100ms);
    }
    const double cpuShare = (cpuMs() - cpuBefore) / double(wall.elapsed()) * 100.0;
    test::await(pill.cancel());

    // A 600 s dictation, fed at once.
    test::await(pill.toggle());
    const auto chunk = tone(100);
    for (int c = 0; c < 6000; ++c) fakes.recorder->deliver(chunk);
    const double rssRecording = residentMb();
    test::await(pill.toggle());
    spin(3000ms);
    const double rssAfter = residentMb();
    malloc_trim(0);
    const double rssTrimmed = residentMb();

    std::printf("controller alone (%d dictations; fakes for the platform, stand-in backend on loopback)\n", runs);
    std::printf(
        "  stop to text delivered      p50 %7.1f ms   p90 %7.1f ms   (includes one desktopFormat on loopback)\n",
        percentile(stopToText, 0.5), percentile(stopToText, 0.9));
    std::printf("    and filed in the outbox   p50 %7.1f ms   p90 %7.1f ms\n", percentile(stopToFiled, 0.5),
                percentile(stopToFiled, 0.9));
    std::printf(
        "    a dictation delivered 50 ms after the previous one   p50 %7.1f ms   (waits for the previous paste's "
        "read)\n",
        percentile(backToBack, 0.5));
    std::printf("  pill start to idle              %7.1f ms\n", startMs);
    std::printf(
        "  resident memory             before %.1f MB, idle %.1f MB, during 600 s dictation %.1f MB, after %.1f MB "
        "(%.1f MB once the allocator returns its free memory)\n",
        rssBefore, rssIdle, rssRecording, rssAfter, rssTrimmed);
    std::printf("  CPU while recording             %7.2f %% of one core\n", cpuShare);
    journalFigures();
    return 0;
}
