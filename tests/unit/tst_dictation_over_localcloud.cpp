// The dictation session with the real speech client against the local stand-in: segment
// order, and a failed dictation resumed from its progress.

#include <QTest>

#include "core/errors.h"
#include "speech/dictation_session.h"
#include "support/local_cloud.h"
#include "support/spoken_audio.h"
#include "support/test_support.h"

using namespace orvane;
using Json = nlohmann::ordered_json;

namespace {

struct Rig {
    test::LocalCloud cloud;
    std::shared_ptr<SpeechClient> client;
    std::vector<std::optional<std::string>> previous;  // what each formatting call was given

    Rig() { client = std::make_shared<SpeechClient>(AppConfig(), cloud.speechTokens(), cloud.baseUrl()); }
    DictationSession::Uploads uploads() {
        return [c = client] { return c->start(); };
    }
    // Formatting as the backend would do it, in upper case so that it shows.
    DictationSession::Formatter format() {
        return [this](std::string t, std::int64_t, std::optional<std::string> prev, bool) {
            previous.push_back(prev);
            for (auto& ch : t) ch = char(std::toupper((unsigned char)ch));
            return Future<std::string>::ready(t);
        };
    }
    // Feeds the audio as a recorder would: the event loop turns between chunks, so each
    // segment's request is sent while the next one is still being recorded.
    void feed(DictationSession& s, const QByteArray& audio) {
        test::feedPcm(audio, [&](const QByteArray& c) {
            s.addAudio({c.constData(), std::size_t(c.size())});
            QCoreApplication::processEvents();
        });
    }
    // The PCM that reached the live endpoint, request by request.
    std::vector<QByteArray> received() {
        std::vector<QByteArray> out;
        for (const auto& r : cloud.requests("/v1/transcribe/live", true)) {
            auto body = QByteArray::fromBase64(QByteArray::fromStdString(r["bodyBase64"].get<std::string>()));
            const auto start = body.indexOf("Content-Type: audio/pcm\r\n\r\n") + 27;
            const auto end = body.lastIndexOf("\r\n--orvane7MA4YWxkTrZu0gW--\r\n");
            out.push_back(body.mid(start, end - start));
        }
        return out;
    }
};

// Three segments of real speech: two cut at pauses after 16 s, and a 3 s tail.
QByteArray threeSegments() {
    const QByteArray talk = test::spokenPcm(16000) + test::quietPcm(1000);
    return talk + talk + test::spokenPcm(3000);
}

}  // namespace

class TestDictationOverLocalCloud : public QObject {
    Q_OBJECT

private slots:
    void laterAnswerFirstStillCompletesInOrder() {
        Rig rig;
        // Held long enough to still be pending at finish() even in a sanitizer build.
        rig.cloud.script("speech", Json{{"text", "one"}, {"delayMs", 12000}});
        rig.cloud.script("speech", Json{{"text", "two"}});
        rig.cloud.script("speech", Json{{"text", "three"}, {"llm_response", "rewritten"}});
        DictationSession session(rig.uploads(), rig.format(), {});
        rig.feed(session, threeSegments());
        // The second segment is answered while the first one's answer is held back.
        QVERIFY(test::waitUntil([&] {
            auto r = rig.cloud.requests("/v1/transcribe/live");
            return r.size() == 3 && r[1]["status"] == 200;
        }));
        QCOMPARE(rig.cloud.requests("/v1/transcribe/live")[0]["status"].get<int>(), 0);
        auto result = session.finish();
        QVERIFY(session.progress().segments.empty());
        const auto r = test::await(result);
        QCOMPARE(r.text(), std::string("ONE TWO THREE"));
        QCOMPARE(rig.previous, (std::vector<std::optional<std::string>>{std::nullopt, "ONE", "TWO"}));
        QCOMPARE(r.audioMs(), std::int64_t(threeSegments().size() / 32));
    }

    // Segment 2 of 3 is refused: the dictation fails with that refusal, keeps segment 1,
    // and the resumed session sends only the audio after it.
    void resumedAfterAFailureSendsOnlyTheRest() {
        Rig rig;
        const QByteArray audio = threeSegments();
        rig.cloud.script("speech", Json{{"text", "one"}});
        rig.cloud.script("speech", Json{{"status", 500}, {"body", "busy"}});
        rig.cloud.script("speech", Json{{"text", "three"}});
        int reports = 0;
        DictationProgress progress;
        {
            DictationSession session(rig.uploads(), rig.format(), {}, [&](std::exception_ptr) { ++reports; });
            rig.feed(session, audio);
            auto result = session.finish();
            test::waitUntil([&] { return result.isReady(); });
            QVERIFY(result.hasError());
            try {
                result.get();
            } catch (const HttpError& e) {
                QCOMPARE(std::string(e.what()), std::string("AssemblyAI 500: busy"));
            }
            QCOMPARE(reports, 1);
            progress = session.progress();
        }
        QCOMPARE(progress.segments.size(), std::size_t(1));
        const auto first = rig.received();
        QCOMPARE(progress.bytes, std::int64_t(first[0].size()));
        QVERIFY(first[0] == audio.left(first[0].size()));

        rig.cloud.clearRequests();
        rig.cloud.script("speech", Json{{"text", "two"}});
        rig.cloud.script("speech", Json{{"text", "three"}});
        DictationSession resumed(rig.uploads(), rig.format(), {}, {}, progress);
        rig.feed(resumed, audio.mid(qsizetype(progress.bytes)));
        const auto r = test::await(resumed.finish());
        QCOMPARE(r.text(), std::string("ONE TWO THREE"));
        QCOMPARE(rig.previous.back(), std::optional<std::string>("TWO"));
        QByteArray sent;
        for (const auto& part : rig.received()) sent += part;
        QVERIFY(sent == audio.mid(qsizetype(progress.bytes)));
        QCOMPARE(resumed.progress().bytes, std::int64_t(audio.size()));
    }
};

QTEST_GUILESS_MAIN(TestDictationOverLocalCloud)
#include "tst_dictation_over_localcloud.moc"
