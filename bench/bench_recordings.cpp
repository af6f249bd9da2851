// The recordings screens against the local stand-in on loopback: from the stand-in's answer
// to 30 rows painted (the list request alone measured beside the whole reload), from opening
// a recording to playable with the download of 60 s of audio, and the resident memory and
// the files left while recording pages are opened and closed.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "cloud/backend.h"
#include "cloud/environment.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/recordings/recording_page.h"
#include "panel/recordings/recordings_page.h"
#include "panel/shell/navigator.h"
#include "speech/outbox.h"
#include "support/local_cloud.h"
#include "support/signed_in_window.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Speech-like audio: a tone whose loudness rises and falls four times a second.
std::string audio(int seconds) {
    std::string pcm;
    pcm.reserve(std::size_t(seconds) * 32000);
    for (int i = 0; i < seconds * 16000; ++i) {
        const double level = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * i / 16000.0);
        const auto v = static_cast<std::int16_t>(6000 * level * std::sin(2 * M_PI * 220 * i / 16000.0));
        pcm.push_back(static_cast<char>(v & 0xff));
        pcm.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    return Outbox::wav(pcm);
}

void closePage(Page* page) {
    page->finish();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No sound server here: the player loads the audio and says it cannot connect.
    qputenv("QT_LOGGING_RULES", "qt.multimedia.player.warning=false");
    QTemporaryDir data;
    qputenv("APPDATA", data.path().toUtf8());
    QApplication app(argc, argv);
    useLanguage("en");
    test::LocalCloud cloud;
    test::SignedInWindow window(cloud, "bench");
    const std::string uid = window.uid();
    Backend& backend = window.backend();
    Navigator& navigator = window.navigator();
    const std::string bucket = Environment::named("local").storageBucket();

    // Thirty recordings, each with its text; the first one with a minute of audio.
    for (int i = 0; i < 30; ++i) {
        const std::string id = "r" + std::to_string(i);
        const std::string path = "users/" + uid + "/Recording/" + id;
        char created[32];
        std::snprintf(created, sizeof created, "2026-03-%02dT10:%02d:00Z", 1 + i % 28, i);
        cloud.putDocument(path, {{"recordingName", {{"stringValue", "Dictation number " + std::to_string(i)}}},
                                 {"fileName", {{"stringValue", id + ".wav"}}},
                                 {"created_at", {{"stringValue", created}}},
                                 {"duration_ms", {{"integerValue", "60000"}}},
                                 {"transcription_status", {{"integerValue", i % 3 ? "3" : "1"}}}});
        cloud.putDocument(path + "/transcription/t1",
                          {{"improved_transcription", {{"stringValue", "The text of dictation " + std::to_string(i)}}},
                           {"created_at", {{"stringValue", created}}}});
    }
    const std::string minute = audio(60);
    cloud.putObject(bucket, "recordings/" + uid + "/r0.wav", minute);

    // The list: the request alone, then the whole reload up to 30 rows painted.
    const int rounds = 20;
    std::vector<double> fetch, reload, server;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const auto listed = backend.recentRecordings();
        test::await(listed);
        fetch.push_back(ms(t));
    }
    auto* list = new RecordingsPage(backend);
    detach(navigator.push(list));
    test::waitUntil([&] { return list->state() == RecordingsPage::State::list; });
    cloud.clearRequests();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        test::await(list->reload());
        navigator.repaint();
        reload.push_back(ms(t));
    }
    for (const auto& r : cloud.requests("/v1/"))
        if (r.contains("serverMs")) server.push_back(r["serverMs"].get<double>());
    std::printf(
        "list of %zu: request alone median %6.2f ms (stand-in %5.2f ms); reload to rows painted %6.2f ms;\n"
        "             from the answer to 30 rows painted about %6.2f ms\n",
        list->rows().size(), median(fetch), median(server), median(reload), median(reload) - median(fetch));
    closePage(list);

    // A recording of 60 s: opening to playable (download included), and to the player's
    // own length.
    Recording recording;
    recording.identifier = "r0";
    recording.name = "Dictation number 0";
    recording.fileName = "r0.wav";
    recording.durationMs = 60000;
    recording.transcribed = true;
    std::vector<double> playable, loaded;
    cloud.clearRequests();
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        auto* page = new RecordingPage(backend, recording);
        detach(navigator.push(page));
        test::waitUntil([&] { return page->ready().has_value(); }, 15s);
        navigator.repaint();
        if (page->ready() == true) playable.push_back(ms(t));
        if (test::waitUntil([&] { return page->player()->mediaStatus() == QMediaPlayer::LoadedMedia; }, 5s))
            loaded.push_back(ms(t));
        closePage(page);
    }
    std::vector<double> download;
    for (const auto& r : cloud.requests("/v0/b/"))
        if (r.contains("serverMs")) download.push_back(r["serverMs"].get<double>());
    std::printf(
        "recording of 60 s (%zu bytes): open to playable median %6.2f ms (%zu of 10 playable), "
        "to the player's media loaded %6.2f ms (%zu of 10); stand-in %5.2f ms\n",
        minute.size(), median(playable), playable.size(), median(loaded), loaded.size(), median(download));

    // Memory: twenty recording pages opened (audio downloaded and loaded) and closed, five
    // times over; the files left in the data folder.
    const auto cycle = [&] {
        for (int i = 0; i < 20; ++i) {
            auto* page = new RecordingPage(backend, recording);
            detach(navigator.push(page));
            test::waitUntil([&] { return page->ready().has_value(); }, 15s);
            navigator.repaint();
            closePage(page);
        }
    };
    cycle();  // warms caches, fonts and the media framework
    std::printf("resident memory after 20 pages: %.1f MB", residentMb());
    for (int round = 2; round <= 5; ++round) {
        cycle();
        std::printf(", %d: %.1f MB", round * 20, residentMb());
    }
    const QStringList left = QDir(toQString(dataFolder())).entryList({"ecoute*"}, QDir::Files);
    std::printf("; ecoute files left: %lld\n", static_cast<long long>(left.size()));
    return 0;
}
