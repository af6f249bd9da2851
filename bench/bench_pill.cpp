// Figures of the pill process, side by side: stop to delivered text (client overhead),
// start of a dictation to its first audio chunk, pill start to idle, resident memory idle
// and after a 600 s dictation, CPU while recording. The platform is the recording fakes
// (the audio is fed in real time where time matters), the speech service answers at once,
// the backend is the local stand-in on loopback. Argument: number of dictations (default 20).

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "cloud/account.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "pill/dictation_controller.h"
#include "pill/panel_launcher.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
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

struct NoPanels : PanelLauncher {
    void openSettings() override {}
    Future<void> runCorrection(const QString&) override { return Future<void>::ready(); }
    void killCorrection() override {}
};

double residentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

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

std::vector<std::uint8_t> tone(int ms) {
    std::vector<std::uint8_t> out(std::size_t(ms) * 32);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        const std::int16_t v = ((i / 36) % 2) ? 6000 : -6000;
        out[i] = std::uint8_t(v & 0xff);
        out[i + 1] = std::uint8_t((v >> 8) & 0xff);
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    test::TempDataFolder folder;
    test::LocalCloud cloud;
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
    NoPanels panels;
    auto speech = [](const AppConfig&, SpeechClient::TokenSource) -> DictationSession::Uploads {
        return [] { return Future<std::shared_ptr<LiveUpload>>::ready(std::make_shared<InstantUpload>()); };
    };
    QWidget window;
    const double rssBefore = residentMb();
    QElapsedTimer startClock;
    startClock.start();
    DictationController pill(&window, {fakes.platform, panels, speech, protector});
    pill.onQuit = [](int) {};
    test::await(pill._init());
    const double startMs = double(startClock.nsecsElapsed()) / 1e6;
    spin(500ms);
    const double rssIdle = residentMb();

    // Stop to delivered text, and start to first chunk (the fake stream delivers as soon as
    // it is asked: this is the controller's own share).
    std::vector<double> stopToText, startToChunk;
    for (int i = 0; i < runs; ++i) {
        test::await(pill._toggle());
        fakes.recorder->deliver(tone(100));
        startToChunk.push_back(double(pill.micStartMs().value_or(-1)));
        for (int c = 0; c < 9; ++c) fakes.recorder->deliver(tone(100));
        QElapsedTimer stop;
        stop.start();
        test::await(pill._toggle());
        stopToText.push_back(double(stop.nsecsElapsed()) / 1e6);
        spin(50ms);
    }

    // CPU while recording: 10 s of audio in 100 ms chunks, in real time.
    test::await(pill._toggle());
    const double cpuBefore = cpuMs();
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < 100; ++c) {
        fakes.recorder->deliver(tone(100));
        spin(100ms);
    }
    const double cpuShare = (cpuMs() - cpuBefore) / double(wall.elapsed()) * 100.0;
    test::await(pill._cancel());

    // A 600 s dictation, fed at once.
    test::await(pill._toggle());
    const auto chunk = tone(100);
    for (int c = 0; c < 6000; ++c) fakes.recorder->deliver(chunk);
    const double rssRecording = residentMb();
    test::await(pill._toggle());
    spin(500ms);
    const double rssAfter = residentMb();

    std::printf("pill figures (%d dictations; fakes for the platform, stand-in backend on loopback)\n", runs);
    std::printf("  stop to text delivered      p50 %7.1f ms   p90 %7.1f ms   (includes one desktopFormat on loopback)\n",
                percentile(stopToText, 0.5), percentile(stopToText, 0.9));
    std::printf("  start to first chunk        p50 %7.1f ms   (controller share; the device adds its own)\n",
                percentile(startToChunk, 0.5));
    std::printf("  pill start to idle              %7.1f ms\n", startMs);
    std::printf("  resident memory             before %.1f MB, idle %.1f MB, during 600 s dictation %.1f MB, after %.1f MB\n",
                rssBefore, rssIdle, rssRecording, rssAfter);
    std::printf("  CPU while recording             %7.2f %% of one core\n", cpuShare);
    return 0;
}
