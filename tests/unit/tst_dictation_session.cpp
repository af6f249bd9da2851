/*
 * Drives a DictationSession with fake uploads and a recording formatter, so that each test decides
 * when an upload opens, answers or breaks. Audio goes in through addAudio; the session splits it
 * into segments, each with its own upload, and finish() yields the joined result once the answers
 * are in. The fakes note what the session did to them, and the tests compare that with the result,
 * the progress and the error reports. Answers are released by upload index, so an upload must
 * exist before a test can answer it. Audio lengths are converted at 32 bytes per millisecond.
 */
#include <QTest>
#include <cmath>

#include "core/errors.h"
#include "speech/dictation_session.h"
#include "speech/kleos.h"
#include "support/spoken_audio.h"
#include "support/test_support.h"

using namespace orvane;

namespace {

// A speech service that cannot run here in the form these tests need: every answer is
// released by the test, in any order.
struct FakeLiveUpload : LiveUpload {
    // Chunks are joined as they come, so tests can compare bytes and total length but not how the
    // audio was divided into calls.
    QByteArray audio;
    bool finished = false;
    bool aborted = false;
    // finish() only hands out the future of this promise; the segment stays pending until a test
    // sets or fails it.
    Promise<SpeechResult> answer;
    // The handler the session registered, kept so that a test can call it and simulate a
    // connection lost in mid-upload.
    std::function<void(std::exception_ptr)> broken;

    void add(std::string_view chunk) override { audio.append(chunk.data(), qsizetype(chunk.size())); }
    Future<SpeechResult> finish() override {
        finished = true;
        return answer.future();
    }
    void abort() override { aborted = true; }
    void onBroken(std::function<void(std::exception_ptr)> handler) override { broken = std::move(handler); }
};

struct FakeSpeechService {
    // Grows by one with each upload the session asks for, in step with opening, so the same index
    // names a segment's upload in both.
    std::vector<std::shared_ptr<FakeLiveUpload>> uploads;
    std::vector<std::shared_ptr<Promise<std::shared_ptr<LiveUpload>>>> opening;
    // Set it to false before constructing the session: the session asks for its first upload while
    // it is being constructed.
    bool openAtOnce = true;

    DictationSession::Uploads client() {
        // Captures this, so the service must outlive the session; the tests declare it first for
        // that reason of destruction order.
        return [this]() -> Future<std::shared_ptr<LiveUpload>> {
            auto upload = std::make_shared<FakeLiveUpload>();
            // Listed even while the opening is still pending, so a test can see that nothing has
            // reached the upload yet.
            uploads.push_back(upload);
            auto p = std::make_shared<Promise<std::shared_ptr<LiveUpload>>>();
            opening.push_back(p);
            if (openAtOnce) p->set(upload);
            return p->future();
        };
    }
    void open(std::size_t i) { opening.at(i)->set(uploads.at(i)); }
    // ms is the duration the service claims for the segment and need not match the audio that was
    // fed; rewrite is the optional second text sent along with the transcript.
    void answer(std::size_t i, std::string text, std::int64_t ms = 1000,
                std::optional<std::string> rewrite = std::nullopt) {
        uploads.at(i)->answer.set(SpeechResult{std::move(text), std::move(rewrite), ms});
    }
    // Uploads whose body was ended (closed segments), in order.
    std::vector<std::shared_ptr<FakeLiveUpload>> closed() const {
        std::vector<std::shared_ptr<FakeLiveUpload>> out;
        for (const auto& u : uploads)
            if (u->finished) out.push_back(u);
        return out;
    }
};

struct FormatCall {
    std::string transcript;
    std::int64_t audioMs;
    // The formatted text of the segment before this one, or nullopt for the first segment of a
    // dictation that was not resumed.
    std::optional<std::string> previous;
    // True for a segment closed by a cut while the dictation goes on, false for the one closed by
    // finish().
    bool continues;
};

struct RecordingFormatter {
    std::vector<FormatCall> calls;
    // The angle brackets make formatted text differ from the raw transcript, so a test can tell
    // which of the two was used.
    std::function<Future<std::string>(const FormatCall&)> answer = [](const FormatCall& c) {
        return Future<std::string>::ready("<" + c.transcript + ">");
    };
    DictationSession::Formatter formatter() {
        return [this](std::string t, std::int64_t ms, std::optional<std::string> prev, bool more) {
            calls.push_back({t, ms, prev, more});
            // The reference points into the vector and may dangle after the next push_back, so a
            // replacement answer must copy what it wants to keep.
            return answer(calls.back());
        };
    }
};

// Does not own the bytes. A temporary passed here lives until the end of the full expression,
// which is long enough for a direct addAudio(view(...)) call.
std::string_view view(const QByteArray& b) { return {b.constData(), std::size_t(b.size())}; }

// Writes 16-bit little-endian samples, low byte first: -32768 becomes 00 80 and 16384 becomes 00
// 40. The whole list is repeated, not each value.
QByteArray samples(std::initializer_list<int> values, int repeat = 1) {
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int v : values) {
            b.append(char(v & 0xff));
            b.append(char((v >> 8) & 0xff));
        }
    return b;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row.
class TestDictationSession : public QObject {
    Q_OBJECT

private slots:
    void level_data() {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<double>("level");
        QTest::newRow("empty") << QByteArray() << -90.0;
        QTest::newRow("one byte") << QByteArray(1, '\x7f') << -90.0;
        // Zero samples count as amplitude 1, giving about -90.31 dB rather than minus infinity.
        // That is slightly below the -90 reported when there is no whole sample.
        QTest::newRow("digital silence") << QByteArray(3200, '\0') << 20 * std::log10(1 / 32768.0);
        QTest::newRow("full scale") << samples({-32768}, 100) << 0.0;
        QTest::newRow("odd last byte ignored") << samples({-32768}, 10) + QByteArray(1, '\0') << 0.0;
        // The samples average to zero, so only a measure that ignores the sign gives half scale,
        // about -6.02 dB.
        QTest::newRow("half scale square") << samples({16384, -16384}, 50) << 20 * std::log10(0.5);
    }
    void level() {
        QFETCH(QByteArray, chunk);
        QFETCH(double, level);
        QVERIFY(std::abs(DictationSession::chunkLevel(view(chunk)) - level) < 1e-9);
    }

    // Cuts on synthesised speech: the audio of each segment in milliseconds, the open one
    // last. A cut at a pause comes 700 ms after the last loud chunk, which lies within the
    // last 300 ms of speech (its final syllable may be soft): hence the tolerance.
    void segmentsOfRealSpeech_data() {
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<QList<int>>("segmentsMs");
        // Zero where the expected lengths do not depend on where speech ends: a cut at the maximum
        // length, or no cut at all.
        QTest::addColumn<int>("toleranceMs");
        const QByteArray pause = test::quietPcm(1000);
        // 16000 ms of speech plus 700 ms of quiet makes 16700; the other 300 ms of the pause open
        // the next segment, with 1000 ms of speech: 1300.
        QTest::newRow("pause after 16 s")
            << test::spokenPcm(16000) + pause + test::spokenPcm(1000) << QList<int>{16700, 1300} << 300;
        // The pause is over at 11 s, too early to cut, and no other follows, so all 17 s stay in
        // one segment.
        QTest::newRow("pause before 15 s does not cut")
            << test::spokenPcm(10000) + pause + test::spokenPcm(6000) << QList<int>{17000} << 0;
        QTest::newRow("no pause: cut at 100 s") << test::spokenPcm(105000) << QList<int>{100000, 5000} << 0;
        QTest::newRow("silence is cut at 100 s too") << test::quietPcm(101000) << QList<int>{100000, 1000} << 0;
    }
    void segmentsOfRealSpeech() {
        QFETCH(QByteArray, audio);
        QFETCH(QList<int>, segmentsMs);
        QFETCH(int, toleranceMs);
        FakeSpeechService service;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), {});
        test::feedPcm(audio, [&](const QByteArray& c) { session.addAudio(view(c)); });
        QCOMPARE(service.uploads.size(), std::size_t(segmentsMs.size()));
        qsizetype total = 0;
        for (std::size_t i = 0; i < service.uploads.size(); ++i) {
            const int ms = int(service.uploads[i]->audio.size() / 32);
            QVERIFY2(std::abs(ms - segmentsMs[qsizetype(i)]) <= toleranceMs, qPrintable(QString::number(ms)));
            total += service.uploads[i]->audio.size();
        }
        // The tolerance above could hide bytes lost or sent twice at a cut; the exact total
        // cannot.
        QCOMPARE(total, audio.size());
        // Every closed segment says that the dictation goes on.
        for (std::size_t i = 0; i + 1 < service.uploads.size(); ++i) service.answer(i, "s" + std::to_string(i));
        // The last segment is still open and unanswered, hence one call fewer. Earlier ones are
        // formatted as soon as they are answered, without waiting for finish().
        QCOMPARE(format.calls.size(), service.uploads.size() - 1);
        for (const auto& call : format.calls) QVERIFY(call.continues);
    }

    void chunksBeforeTheUploadOpensAreSentFirstInOrder() {
        FakeSpeechService service;
        service.openAtOnce = false;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), {});
        session.addAudio("ab");
        session.addAudio("cd");
        // The upload object exists but has not been handed to the session, which has to hold both
        // chunks itself until open(0).
        QCOMPARE(service.uploads[0]->audio, QByteArray());
        service.open(0);
        session.addAudio("ef");
        QCOMPARE(service.uploads[0]->audio, QByteArray("abcdef"));
    }

    // Later segments answering first still complete in order, each formatted with the
    // previous segment's text.
    void resultsCompleteInSegmentOrder() {
        FakeSpeechService service;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), {});
        const QByteArray talk = test::spokenPcm(16000) + test::quietPcm(1000);
        // Each round of 17 s is cut about 700 ms into its pause, so the rest of that pause begins
        // the next segment.
        for (int i = 0; i < 2; ++i) test::feedPcm(talk, [&](const QByteArray& c) { session.addAudio(view(c)); });
        session.addAudio(view(test::spokenPcm(2500)));
        auto result = session.finish();
        QCOMPARE(service.closed().size(), std::size_t(3));

        service.answer(2, "third", 2500);
        service.answer(1, "second", 16000);
        QVERIFY(format.calls.empty());
        QVERIFY(session.progress().segments.empty());
        // The answer the other two were waiting for: it releases all three in turn, within this
        // call and without an event loop.
        service.answer(0, "first", 16000);

        QCOMPARE(format.calls.size(), std::size_t(3));
        QCOMPARE(format.calls[0].previous, std::nullopt);
        QCOMPARE(format.calls[1].previous, std::optional<std::string>("<first>"));
        QCOMPARE(format.calls[2].previous, std::optional<std::string>("<second>"));
        QCOMPARE(format.calls[2].continues, false);
        QCOMPARE(format.calls[1].continues, true);
        const auto r = test::await(result);
        QCOMPARE(r.text(), std::string("<first> <second> <third>"));
        QCOMPARE(r.raw(), std::string("first second third"));
        // Sums the durations given in the answers, 16000 + 16000 + 2500, not the 36500 ms that
        // were fed. The byte count below follows the audio instead.
        QCOMPARE(r.audioMs(), std::int64_t(34500));
        const auto p = session.progress();
        QCOMPARE(p.segments.size(), std::size_t(3));
        QCOMPARE(p.bytes, std::int64_t(2 * talk.size() + 2500 * 32));
        std::int64_t sent = 0;
        for (const auto& u : service.uploads) sent += u->audio.size();
        QCOMPARE(p.bytes, sent);
    }

    // Which tail a finish keeps: always the only segment; otherwise at least 2 s, or 300 ms
    // that contained speech.
    void finishKeepsOrDropsTheTail_data() {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("kept");
        QTest::newRow("only segment, 1 s of quiet") << false << test::quietPcm(1000) << true;
        QTest::newRow("only segment, no audio") << false << QByteArray() << true;
        QTest::newRow("quiet tail under 2 s") << true << test::quietPcm(1900) << false;
        QTest::newRow("quiet tail of 2 s") << true << test::quietPcm(2000) << true;
        QTest::newRow("spoken tail of 300 ms") << true << test::spokenPcm(300) << true;
        QTest::newRow("spoken tail under 300 ms") << true << test::spokenPcm(200) << false;
    }
    void finishKeepsOrDropsTheTail() {
        QFETCH(bool, earlier);
        QFETCH(QByteArray, tail);
        QFETCH(bool, kept);
        FakeSpeechService service;
        RecordingFormatter format;
        DictationProgress after;
        // An earlier segment makes the tail droppable, since the result is then not empty without
        // it. 160000 bytes are its 5000 ms at 32 bytes each.
        if (earlier) after = DictationProgress{{SegmentResult{"a", "A", 5000, 0, 0}}, 160000, false};
        DictationSession session(service.client(), format.formatter(), {}, {}, after);
        test::feedPcm(tail, [&](const QByteArray& c) { session.addAudio(view(c)); });
        auto result = session.finish();
        // The upload was opened before any audio came, so even an empty tail has one to end:
        // finished if kept, aborted if dropped, never both.
        QCOMPARE(service.uploads[0]->finished, kept);
        QCOMPARE(service.uploads[0]->aborted, !kept);
        // A dropped tail gets no answer, so the await below also shows that finish() does not wait
        // for one. A kept tail counts as a segment even with empty text.
        if (kept) service.answer(0, "", 0);
        const auto r = test::await(result);
        QCOMPARE(r.segments.size(), std::size_t(earlier ? 1 : 0) + (kept ? 1 : 0));
    }

    void resumedSessionStartsFromItsProgress() {
        FakeSpeechService service;
        RecordingFormatter format;
        int commandTests = 0;
        // 96000 bytes are three segments of 1000 ms at 32 bytes per millisecond.
        const DictationProgress after{
            {{"un", "Un.", 1000, 5, 6}, {"deux", "Deux.", 1000, 5, 6}, {"trois", "Trois.", 1000, 5, 6}}, 96000, false};
        {
            // With no new audio the empty tail is dropped, and finish() returns the earlier
            // segments without an answer from the service.
            DictationSession session(service.client(), format.formatter(), {}, {}, after);
            QCOMPARE(session.progress(), after);
            QCOMPARE(test::await(session.finish()).segments, after.segments);
            QVERIFY(service.uploads[0]->aborted);
        }
        // The predicate counts its calls and would accept anything, so a single call would show up
        // both in the count and as a missing formatter call.
        DictationSession session(
            service.client(), format.formatter(), [&](std::string_view) { return ++commandTests, true; }, {}, after);
        test::feedPcm(test::spokenPcm(3000), [&](const QByteArray& c) { session.addAudio(view(c)); });
        auto result = session.finish();
        // Index 1, because the session in the block above used upload 0 of the same service.
        service.answer(1, "Kleos quatre", 3000);
        const auto r = test::await(result);
        QCOMPARE(commandTests, 0);
        QCOMPARE(format.calls.size(), std::size_t(1));
        QCOMPARE(format.calls[0].previous, std::optional<std::string>("Trois."));
        QCOMPARE(r.text(), std::string("Un. Deux. Trois. <Kleos quatre>"));
        QCOMPARE(session.progress().bytes, 96000 + 3000 * 32);
    }

    void aCommandIsNeverFormatted() {
        FakeSpeechService service;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), startsWithKleos);
        test::feedPcm(test::spokenPcm(16000) + test::quietPcm(1000) + test::spokenPcm(3000),
                      [&](const QByteArray& c) { session.addAudio(view(c)); });
        auto result = session.finish();
        // The first segment makes the whole dictation a command, so the second is not formatted
        // either. Unformatted text is the service's rewrite if it sent one, otherwise the raw
        // transcript.
        service.answer(0, "Kléos, crée un dossier", 16000, std::string("rewrite"));
        service.answer(1, "pour Dupont", 3000);
        const auto r = test::await(result);
        QVERIFY(r.command);
        QVERIFY(session.progress().command);
        QVERIFY(format.calls.empty());
        QCOMPARE(r.text(), std::string("rewrite pour Dupont"));
    }

    void blankTranscriptIsNotFormatted() {
        FakeSpeechService service;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), startsWithKleos);
        auto result = session.finish();
        // Whitespace alone counts as blank. The formatter is skipped, yet the rewrite still
        // becomes the text, and raw keeps the transcript untouched.
        service.answer(0, " \n ", 0, std::string("rewritten"));
        const auto r = test::await(result);
        QVERIFY(format.calls.empty());
        QVERIFY(!r.command);
        QCOMPARE(r.segments[0].text, std::string("rewritten"));
        QCOMPARE(r.segments[0].raw, std::string(" \n "));
    }

    void joining_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("joined");
        QTest::newRow("trailing space then a word") << QStringList{"Une phrase. ", "mot"} << "Une phrase. mot";
        // The line break already separates the two texts, so the tab that starts the second is
        // dropped and no space is added.
        QTest::newRow("line break kept, no space after it") << QStringList{"Objet :\n", "\tSuite"} << "Objet :\nSuite";
        QTest::newRow("empty segments add nothing") << QStringList{"", " \t", "a", "", "b"} << "a b";
        QTest::newRow("only empty") << QStringList{" ", ""} << "";
    }
    void joining() {
        QFETCH(QStringList, texts);
        QFETCH(QString, joined);
        DictationResult r;
        for (const auto& t : texts) r.segments.push_back({t.toStdString(), t.toStdString(), 0, 0, 0});
        QCOMPARE(QString::fromStdString(r.text()), joined);
    }

    // A refusal in segment 2 of 3: one report, segment 1 kept in the progress, every later
    // segment failing with it, and finish failing with that first error.
    void failureInTheMiddleKeepsTheProgressBeforeIt() {
        FakeSpeechService service;
        RecordingFormatter format;
        std::vector<std::string> reports;
        DictationSession session(service.client(), format.formatter(), {}, [&](std::exception_ptr e) {
            try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to get at its
                // message.
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                reports.push_back(x.what());
            }
        });
        const QByteArray talk = test::spokenPcm(16000) + test::quietPcm(1000);
        for (int i = 0; i < 2; ++i) test::feedPcm(talk, [&](const QByteArray& c) { session.addAudio(view(c)); });
        session.addAudio(view(test::spokenPcm(3000)));
        auto result = session.finish();
        service.answer(0, "first", 16000);
        service.uploads[1]->answer.fail(HttpError("AssemblyAI 500: boom"));
        // A second, different error, so that the checks below can tell the first failure from a
        // later one.
        service.uploads[2]->answer.fail(HttpError("AssemblyAI 503: later"));
        QCOMPARE(reports, std::vector<std::string>{"AssemblyAI 500: boom"});
        QVERIFY_THROWS_EXCEPTION(HttpError, test::await(result));
        // The macro above checks only the type and proves that await throws; this second await
        // reads the message.
        try {
            test::await(result);
        } catch (const HttpError& e) {
            QCOMPARE(std::string(e.what()), std::string("AssemblyAI 500: boom"));
        }
        const auto p = session.progress();
        QCOMPARE(p.segments.size(), std::size_t(1));
        // The progress ends where segment 1 ends, so a resumed session would begin with the audio
        // of the refused segment.
        QCOMPARE(p.bytes, std::int64_t(service.uploads[0]->audio.size()));
    }

    void anUploadThatCannotOpenIsReportedWhileRecording() {
        FakeSpeechService service;
        service.openAtOnce = false;
        RecordingFormatter format;
        int reports = 0;
        DictationSession session(service.client(), format.formatter(), {}, [&](std::exception_ptr) { ++reports; });
        session.addAudio(view(test::spokenPcm(500)));
        // Failing the opening triggers the report at once, before finish() is called. Audio added
        // afterwards is accepted without a second report.
        service.opening[0]->fail(IoError(IoError::Kind::refused, "refused"));
        QCOMPARE(reports, 1);
        session.addAudio(view(test::spokenPcm(500)));
        QVERIFY_THROWS_EXCEPTION(IoError, test::await(session.finish()));
        QCOMPARE(reports, 1);
    }

    void aBrokenUploadIsReportedOnce() {
        FakeSpeechService service;
        RecordingFormatter format;
        int reports = 0;
        DictationSession session(service.client(), format.formatter(), {}, [&](std::exception_ptr) { ++reports; });
        QVERIFY(service.uploads[0]->broken);
        service.uploads[0]->broken(std::make_exception_ptr(IoError(IoError::Kind::broken, "reset")));
        QCOMPARE(reports, 1);
    }

    void abortStopsReportsAndDropsTheOpenSegment() {
        FakeSpeechService service;
        // Both uploads are still unopened when abort() is called, so the session has to remember
        // the abort and apply it when they arrive.
        service.openAtOnce = false;
        RecordingFormatter format;
        int reports = 0;
        DictationSession session(service.client(), format.formatter(), {}, [&](std::exception_ptr) { ++reports; });
        test::feedPcm(test::spokenPcm(16000) + test::quietPcm(1000),
                      [&](const QByteArray& c) { session.addAudio(view(c)); });
        session.abort();
        service.open(0);
        service.open(1);
        QVERIFY(!service.uploads[0]->aborted);  // closed segments run to their end
        QVERIFY(service.uploads[1]->aborted);
        service.uploads[0]->answer.fail(HttpError("AssemblyAI 500: x"));
        QCOMPARE(reports, 0);
    }

    void levelFollowsTheLastChunk() {
        FakeSpeechService service;
        RecordingFormatter format;
        DictationSession session(service.client(), format.formatter(), {});
        // Before any audio the level is the same -90 that an empty chunk gives.
        QCOMPARE(session.level(), -90.0);
        session.addAudio(view(samples({-32768}, 10)));
        QCOMPARE(session.level(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestDictationSession)
#include "tst_dictation_session.moc"
