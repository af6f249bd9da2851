/*
 * Checks SpeechClient in two ways: its static functions configuration and parseAnswer run alone on
 * table rows, and whole uploads run against a LocalCloud that records what it receives. An upload
 * has a fixed order: await start, add audio chunks, then call finish, whose future gives the
 * answer or the error. The failure tests break that path at different points: the token, the
 * service's reply or the connection. Each upload test builds its own client, so no upload state
 * passes from one to the next.
 */
#include <QTest>

#include "core/async.h"
#include "core/errors.h"
#include "speech/speech_client.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
using Json = nlohmann::ordered_json;

namespace {

AppConfig config(Json values) { return AppConfig::fromJson(values); }

// Builds a repeatable ramp of 16 samples per millisecond, two bytes each, which fits the 16000 Hz
// single channel of the configuration. pcm(100) is 1600 samples, or 3200 bytes.
std::string pcm(int ms) {
    std::string b;
    for (int i = 0; i < ms * 16; ++i) {
        // The remainder keeps samples within -2000 to 1999, well inside 16 bits. Sample 0 is
        // -2000; sample 109 gives 4033 % 4000 - 2000 = -1967.
        const auto v = std::int16_t((i * 37) % 4000 - 2000);
        // Low byte first: -2000 is 0xF830 and is stored as 0x30, 0xF8.
        b.push_back(char(v & 0xff));
        b.push_back(char((v >> 8) & 0xff));
    }
    return b;
}

// An exception_ptr can only be read by throwing it again. It must not be null, so callers check
// for an error first; anything not derived from std::exception passes through.
std::string message(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
}

}  // namespace

class TestSpeechClient : public QObject {
    Q_OBJECT

private slots:
    void configuration_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing configured") << "{}"
                                            << R"({"sample_rate":16000,"channels":1})";
        // No engine is named, yet the sync keys come out, so sync is the default. Two keys change
        // their name on the way: keyterms becomes keyterms_prompt and stt_prompt becomes prompt.
        QTest::newRow("sync ignores the dictation engine's keys")
            << R"({"language_codes":["fr","nl"],"keyterms":["Kleos"],"stt_prompt":"P","llm_instruction":"L","rewrite_mode":"R"})"
            << R"({"sample_rate":16000,"channels":1,"language_codes":["fr","nl"],"keyterms_prompt":["Kleos"],"prompt":"P"})";
        QTest::newRow("dictation never sends a prompt")
            << R"({"engine":"dictation","stt_prompt":"P","llm_instruction":"L","rewrite_mode":"R"})"
            << R"({"sample_rate":16000,"channels":1,"llm_instruction":"L","rewrite_mode":"R"})";
    }
    void configuration() {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        const auto c = SpeechClient::configuration(config(Json::parse(settings.toStdString())));
        // Compares the dumped text, so key order counts and the rows must list the keys in the
        // order they are written out.
        QCOMPARE(QString::fromStdString(c.dump()), expected);
    }

    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");     // empty: fails
        QTest::addColumn<QString>("rewrite");  // "-": none
        QTest::addColumn<int>("ms");
        QTest::newRow("null rewrite") << 200 << R"({"text":"a","llm_response":null,"audio_duration_ms":1500})"
                                      << "a"
                                      << "-" << 1500;
        // The fraction is cut off, not rounded: 1500.9 gives 1500.
        QTest::newRow("absent rewrite, fractional duration") << 200 << R"({"text":"a","audio_duration_ms":1500.9})"
                                                             << "a"
                                                             << "-" << 1500;
        QTest::newRow("rewrite") << 200 << R"({"text":"a","llm_response":"A.","audio_duration_ms":3})"
                                 << "a"
                                 << "A." << 3;
        QTest::newRow("text missing") << 200 << R"({"audio_duration_ms":3})"
                                      << ""
                                      << "-" << 0;
        QTest::newRow("duration as text") << 200 << R"({"text":"a","audio_duration_ms":"3"})"
                                          << ""
                                          << "-" << 0;
        // Durations no audio can have: refused, not turned into a wrapped or undefined number.
        QTest::newRow("negative duration") << 200 << R"({"text":"a","audio_duration_ms":-5})"
                                           << ""
                                           << "-" << 0;
        // Parsed as a double; converting a value this large to a 64-bit integer would be undefined
        // behaviour.
        QTest::newRow("duration beyond any integer") << 200 << R"({"text":"a","audio_duration_ms":1e300})"
                                                     << ""
                                                     << "-" << 0;
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but would wrap to -1 in a signed
        // one.
        QTest::newRow("duration beyond a signed integer")
            << 200 << R"({"text":"a","audio_duration_ms":18446744073709551615})"
            << ""
            << "-" << 0;
        QTest::newRow("not an object") << 200 << "[]"
                                       << ""
                                       << "-" << 0;
    }
    void answers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        QFETCH(QString, rewrite);
        QFETCH(int, ms);
        // An empty text marks a row that must throw, and its rewrite and ms are then not looked
        // at. A successful answer with empty text therefore cannot be written as a row here.
        if (text.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatError, SpeechClient::parseAnswer(status, body.toStdString()));
            return;
        }
        const auto r = SpeechClient::parseAnswer(status, body.toStdString());
        QCOMPARE(QString::fromStdString(r.text), text);
        QCOMPARE(r.llmResponse.has_value(), rewrite != "-");
        if (r.llmResponse) QCOMPARE(QString::fromStdString(*r.llmResponse), rewrite);
        QCOMPARE(r.audioDurationMs, std::int64_t(ms));
    }

    // The request as the service receives it: headers, the configuration before the
    // audio, every chunk as written, the closing boundary, and the answer.
    void streamsOneSegment_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("chunks");
        // Each chunk is 100 ms, so 32 chunks make the 3200 ms and the "3.2 seconds" expected
        // below.
        QTest::newRow("sync, 3.2 s in 32 chunks") << "sync" << 32;
        // With no chunks the loop is skipped and finish follows the opening directly; the service
        // must still get a complete, valid form.
        QTest::newRow("dictation, no audio at all") << "dictation" << 0;
    }
    void streamsOneSegment() {
        QFETCH(QString, engine);
        QFETCH(int, chunks);
        test::LocalCloud cloud;
        SpeechClient client(config(Json{{"engine", engine.toStdString()}}), cloud.speechTokens(), cloud.baseUrl());
        auto upload = test::await(client.start());
        // Everything before the audio goes out before any audio is there.
        QVERIFY(test::waitUntil([&] {
            auto r = cloud.requests("/v1/transcribe/live");
            return !r.empty() && !r[0]["chunks"].empty();
        }));
        std::string audio;
        const auto chunk = pcm(100);
        for (int i = 0; i < chunks; ++i) {
            upload->add(chunk);
            audio += chunk;
            // TCP keeps no borders between writes. The pause gives each chunk time to travel
            // alone; sent back to back, several could arrive as one piece and fail the size
            // checks.
            test::await(delay(std::chrono::milliseconds(5)));
        }
        const auto result = test::await(upload->finish());
        QCOMPARE(result.audioDurationMs, std::int64_t(chunks * 100));
        QCOMPARE(result.text, chunks ? std::string("Local dictation of 3.2 seconds.")
                                     : std::string("Local dictation of 0.0 seconds."));
        QVERIFY(!result.llmResponse);

        const auto records = cloud.requests("/v1/transcribe/live", true);
        // One record also shows that the upload was not sent a second time.
        QCOMPARE(records.size(), std::size_t(1));
        const auto& r = records[0];
        QCOMPARE(r["status"].get<int>(), 200);
        const auto& h = r["headers"];
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        QVERIFY(h["Authorization"].get<std::string>().rfind("speech-", 0) == 0);  // no scheme word
        QCOMPARE(h.contains("X-AAI-Model"), engine == "sync");
        if (engine == "sync") QCOMPARE(h["X-AAI-Model"].get<std::string>(), std::string("universal-3-6-pro"));
        QCOMPARE(h["Content-Type"].get<std::string>(),
                 std::string("multipart/form-data; boundary=orvane7MA4YWxkTrZu0gW"));
        // The headers leave before the amount of audio is known, so no length can be given.
        QVERIFY(!h.contains("Content-Length"));
        const auto body =
            QByteArray::fromBase64(QByteArray::fromStdString(r["bodyBase64"].get<std::string>())).toStdString();
        // The blank line ends each part's headers. The configuration is computed again with the
        // same settings, so the expected size follows any change to it.
        const std::string opening =
            "--orvane7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name=\"config\"\r\n"
            "Content-Type: application/json\r\n\r\n" +
            SpeechClient::configuration(config(Json{{"engine", engine.toStdString()}})).dump() +
            "\r\n--orvane7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"audio.pcm\"\r\n"
            "Content-Type: audio/pcm\r\n\r\n";
        // The line break before the closing boundary belongs to the boundary, not to the audio,
        // and is there even when the audio is empty.
        QVERIFY(body == opening + audio + "\r\n--orvane7MA4YWxkTrZu0gW--\r\n");
        // The opening arrived on its own, then each chunk as it was written.
        const auto& arrived = r["chunks"];
        QCOMPARE(arrived[0]["size"].get<std::size_t>(), opening.size());
        // Piece 0 is the opening, so chunk number i is found at index i, counting from 1.
        for (int i = 1; i <= chunks; ++i) QCOMPARE(arrived[i]["size"].get<std::size_t>(), chunk.size());
    }

    void refusalCarriesTheServiceName() {
        test::LocalCloud cloud;
        SpeechClient client(
            AppConfig(), [] { return Future<std::string>::ready("not-a-token"); }, cloud.baseUrl());
        auto upload = test::await(client.start());
        upload->add(pcm(100));
        auto answer = upload->finish();
        // Waits for readiness instead of using await, which would throw the error; the test needs
        // the stored error for its text.
        test::waitUntil([&] { return answer.isReady(); });
        QVERIFY(answer.hasError());
        QCOMPARE(message(answer.error()), std::string(R"(AssemblyAI 401: {"error":"Invalid or expired token"})"));
    }

    void tokenFailureFailsTheStart() {
        SpeechClient client(
            AppConfig(),
            [] {
                // The token future has already failed, and start must pass that IoError on instead
                // of handing out an upload.
                return Future<std::string>::failed(
                    std::make_exception_ptr(IoError(IoError::Kind::refused, "no session")));
            },
            "http://127.0.0.1:9");
        QVERIFY_THROWS_EXCEPTION(IoError, test::await(client.start()));
    }

    // A service that cannot be reached is noticed while audio still flows.
    void unreachableServiceBreaksTheUpload() {
        test::LocalCloud cloud;
        const auto base = cloud.baseUrl();
        // The address is read while the server runs, then the server is stopped, so the client
        // gets a well-formed address where nobody answers.
        cloud.stop();
        SpeechClient client(
            AppConfig(), [] { return Future<std::string>::ready("t"); }, base);
        // start succeeds although the service is gone; the failure is reported later, through
        // onBroken.
        auto upload = test::await(client.start());
        std::exception_ptr broken;
        upload->onBroken([&](std::exception_ptr e) { broken = e; });
        QVERIFY(test::waitUntil([&] { return bool(broken); }));
        QVERIFY_THROWS_EXCEPTION(IoError, std::rethrow_exception(broken));
        // The break is also kept for finish, so a caller that did not listen to onBroken still
        // gets the error.
        QVERIFY_THROWS_EXCEPTION(IoError, test::await(upload->finish()));
    }
};

QTEST_GUILESS_MAIN(TestSpeechClient)
#include "tst_speech_client.moc"
