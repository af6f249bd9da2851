// Speech pipeline figures, against the local stand-in on loopback:
// - streaming: audio fed in real time (3,200-byte chunks every 100 ms) into a dictation
//   session; the delay from addAudio to the chunk's arrival at the stand-in, p50 and p99;
// - finish latency: from finish() to the result, minus the stand-in's own time for the
//   last segment (formatting answered at once, so this is the pipeline's own share);
// - cost: CPU per second of audio for level and pause detection;
// - memory held by a session during a 600 s dictation (fed faster than real time).

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/async.h"
#include "speech/dictation_session.h"
#include "speech/level_tracker.h"
#include "support/local_cloud.h"
#include "support/spoken_audio.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The steady clock does not jump when the system time is set. Its start is arbitrary, so only
// differences between two readings mean anything.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes the value at index p times the count, rounded down and capped at the last one: of 30
// values, p50 is index 15, p99 is index 29 (from 29.7), and 1.0 gives the maximum. The vector is a
// copy, so sorting leaves the caller's order alone; an empty one gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

long rssKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The line holds the label, padding, a number and the unit; cutting six characters and
    // trimming leaves the number first.
    for (const auto& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Rig {
    test::LocalCloud cloud;
    std::shared_ptr<SpeechClient> client;
    Rig() { client = std::make_shared<SpeechClient>(AppConfig(), cloud.speechTokens(3600), cloud.baseUrl()); }
    std::unique_ptr<DictationSession> session() {
        // Each session keeps its own shared hold on the client. The second function returns the
        // text unchanged in a future that is already complete, so formatting adds no waiting to
        // the figures.
        return std::make_unique<DictationSession>(
            [c = client] { return c->start(); },
            [](std::string t, std::int64_t, std::optional<std::string>, bool) { return Future<std::string>::ready(t); },
            DictationSession::CommandTest());
    }
};

void pump(std::chrono::milliseconds ms) { test::await(delay(ms)); }

void streaming(Rig& rig) {
    // 30 s of sound with one quiet second after the first 16; at 32,000 bytes a second that is
    // 960,000 bytes, or 300 chunks. The length must be a multiple of 3,200, as the loop hands over
    // full chunks.
    const QByteArray audio = test::spokenPcm(16000) + test::quietPcm(1000) + test::spokenPcm(13000);
    rig.cloud.clearRequests();
    auto session = rig.session();
    pump(300ms);  // the first upload opens before the microphone delivers
    std::vector<double> sentAt;
    const auto start = nowMs();
    for (qsizetype i = 0; i < audio.size(); i += 3200) {
        // Due times count from the start and not from the previous chunk, so a late chunk does not
        // push back the rest: the one at byte 32,000 is due 1,000 ms in.
        const double due = start + double(i / 3200) * 100.0;
        while (nowMs() < due) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // Read before the call, so the time spent inside addAudio is part of the delay.
        sentAt.push_back(nowMs());
        session->addAudio({audio.constData() + i, 3200});
    }
    pump(200ms);
    const auto clock = rig.cloud.control("GET", "/__control/speech/clock");
    const double offset = clock["recordMs"].get<double>() - clock["monotonicMs"].get<double>();
    test::await(session->finish());

    // Arrival of each audio byte offset, across the segments' requests in order.
    const auto opening = SpeechClient::opening(SpeechClient::configuration(AppConfig())).size();
    std::vector<std::pair<long long, double>> arrivals;  // (audio bytes received so far, record time)
    long long before = 0;
    for (const auto& r : rig.cloud.requests("/v1/transcribe/live")) {
        long long body = 0, audioHere = 0;
        for (const auto& c : r["chunks"]) {
            body += c["size"].get<long long>();
            // A body is the opening, the audio and the closing, so the audio count is held between
            // 0 and the audio's full length. With an opening of 200, a closing of 50 and a body of
            // 6,650, the audio is 6,400 bytes: after 3,400 body bytes 3,200 have arrived, and at
            // the end 6,400 rather than 6,450.
            audioHere = std::max(
                0LL, std::min<long long>(body - (long long)opening, r["size"].get<long long>() - (long long)opening -
                                                                        (long long)SpeechClient::closing().size()));
            arrivals.emplace_back(before + audioHere, c["at"].get<double>());
        }
        // The next request's audio follows on from this one's, which keeps the offsets continuous
        // over the whole dictation.
        before += audioHere;
    }
    std::vector<double> delays;
    for (std::size_t i = 0; i < sentAt.size(); ++i) {
        const long long end = (long long)(i + 1) * 3200;
        // A chunk has arrived once its last byte has: chunk 0 at the first entry that reaches
        // 3,200 bytes, chunk 1 at 6,400.
        auto it = std::find_if(arrivals.begin(), arrivals.end(), [&](const auto& a) { return a.first >= end; });
        // A chunk with no such entry is left out, so the printed count can be lower than the
        // number sent.
        if (it == arrivals.end()) continue;
        delays.push_back(it->second - (sentAt[i] + offset));
    }
    std::printf(
        "streaming: %zu chunks in real time, addAudio -> arrival at the stand-in: p50 %.3f ms, p99 %.3f ms, max %.3f "
        "ms\n",
        delays.size(), percentile(delays, 0.5), percentile(delays, 0.99), percentile(delays, 1.0));
}

void finishLatency(Rig& rig) {
    const QByteArray audio = test::spokenPcm(3000);
    std::vector<double> own, total;
    for (int round = 0; round < 30; ++round) {
        rig.cloud.clearRequests();
        auto session = rig.session();
        pump(50ms);
        test::feedPcm(audio, [&](const QByteArray& c) { session->addAudio({c.constData(), std::size_t(c.size())}); });
        // Leaves time for the audio to go out, so that the timer below starts with little but the
        // finish left to do.
        pump(50ms);
        const double t0 = nowMs();
        test::await(session->finish());
        const double elapsed = nowMs() - t0;
        const auto records = rig.cloud.requests("/v1/transcribe/live");
        // The last record belongs to the last segment. Without a serverMs it counts as 0, and the
        // round's own share equals its total.
        const double server = records.back().value("serverMs", 0.0);
        total.push_back(elapsed);
        own.push_back(elapsed - server);
    }
    std::printf(
        "finish latency (3 s dictation, 30 rounds): total p50 %.3f ms, p99 %.3f ms; minus the stand-in's own time: p50 "
        "%.3f ms, p99 %.3f ms\n",
        percentile(total, 0.5), percentile(total, 0.99), percentile(own, 0.5), percentile(own, 0.99));
}

void levelCost() {
    const QByteArray audio = test::spokenPcm(60000);
    constexpr int rounds = 10;  // 600 s of audio
    LevelTracker tracker;
    // clock() counts the process's CPU time, not the time that passes, so being scheduled out does
    // not raise the cost.
    const auto c0 = std::clock();
    std::int64_t bytes = 0;
    bool done = false;
    for (int r = 0; r < rounds; ++r)
        for (qsizetype i = 0; i < audio.size(); i += 3200) {
            tracker.add({audio.constData() + i, 3200});
            // Runs on across the rounds, so the tracker sees one 600 s stretch and not ten
            // separate minutes.
            bytes += 3200;
            // Folding each result into a value that is printed later keeps the calls from being
            // optimised away.
            done ^= tracker.segmentDone(bytes);
        }
    const double cpuMs = double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
    const double seconds = double(rounds * audio.size()) / 32000.0;
    std::printf("level and pause detection: %.4f ms CPU per second of audio (%.0f s of audio in %.1f ms)%s\n",
                cpuMs / seconds, seconds, cpuMs, done ? "" : " ");
}

void memory(Rig& rig) {
    const QByteArray minute = test::spokenPcm(16000) + test::quietPcm(1000);
    rig.cloud.clearRequests();
    const long before = rssKb();
    long peak = before;
    {
        auto session = rig.session();
        pump(100ms);
        const qsizetype total = 600 * 32000;
        for (qsizetype sent = 0; sent < total; sent += 3200) {
            // Wraps one chunk before the end, so reading 3,200 bytes from here stays inside the
            // buffer. With 544,000 bytes the modulus is 540,800, and after 169 chunks the offset
            // is back at 0.
            const qsizetype at = sent % (minute.size() - 3200);
            session->addAudio({minute.constData() + at, 3200});
            // Every 50 chunks, or 5 s of audio, events get their turn and memory is read; the loop
            // does not return to the event loop otherwise.
            if ((sent / 3200) % 50 == 0) {
                QCoreApplication::processEvents();
                peak = std::max(peak, rssKb());
            }
        }
        pump(100ms);
        peak = std::max(peak, rssKb());
        test::await(session->finish(), 120s);
    }
    std::printf("memory during a 600 s dictation (19.2 MB of audio): RSS grew by at most %ld KB (before %ld KB)\n",
                peak - before, before);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Rig rig;
    // The memory run comes before the other two sessions, as memory they left resident could be
    // reused and hide its growth.
    levelCost();
    memory(rig);
    streaming(rig);
    finishLatency(rig);
    return 0;
}
