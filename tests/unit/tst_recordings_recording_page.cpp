// The recording page against the local stand-in over HTTP and Qt's media player: the audio
// file and its removal, the player's controls and reports, a recording without audio or
// with audio the player cannot read, a download that breaks, the transcription's states,
// copying the text, a page closed while its requests run, and renders of every state.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cmath>

#include "cloud/backend.h"
#include "cloud/environment.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/recordings/play_button.h"
#include "panel/recordings/recording_page.h"
#include "panel/shell/navigator.h"
#include "speech/outbox.h"
#include "support/local_cloud.h"
#include "support/signed_in_window.h"
#include "support/test_support.h"
#include "ui/rebuild_all.h"

using namespace orvane;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// `ms` of a 440 Hz tone as a WAV file (16-bit mono PCM at 16 kHz).
std::string tone(int ms) {
    std::string pcm;
    const int samples = ms * 16;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 16000.0));
        pcm.push_back(static_cast<char>(v & 0xff));
        pcm.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    return Outbox::wav(pcm);
}

}  // namespace

class TestRecordingPage : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<test::SignedInWindow> window;
    Backend* backend = nullptr;  // the window's
    Navigator* navigator = nullptr;
    std::string uid;

    std::string bucket() const { return Environment::named("local").storageBucket(); }

    // A stored recording; its audio only when `audio` is given.
    Recording store(const std::string& fileName, std::optional<std::string> audio, std::int64_t durationMs = 1500,
                    const std::string& text = "The transcription.") {
        Json fields = {{"recordingName", {{"stringValue", "Call with Ann"}}},
                       {"transcription_status", {{"integerValue", "3"}}},
                       {"duration_ms", {{"integerValue", std::to_string(durationMs)}}},
                       {"created_at", {{"stringValue", "2026-03-05T13:07:00Z"}}}};
        if (!fileName.empty()) fields["fileName"] = {{"stringValue", fileName}};
        const std::string path = "users/" + uid + "/Recording/r1";
        cloud->putDocument(path, fields);
        cloud->putDocument(path + "/transcription/t1", {{"improved_transcription", {{"stringValue", text}}},
                                                        {"created_at", {{"stringValue", "2026-03-05T13:08:00Z"}}}});
        if (audio) cloud->putObject(bucket(), "recordings/" + uid + "/" + fileName, *audio);
        Recording r;
        r.identifier = "r1";
        r.name = "Call with Ann";
        r.fileName = fileName;
        r.created = QDateTime(QDate(2026, 3, 5), QTime(13, 7), Qt::UTC).toLocalTime();
        r.durationMs = durationMs;
        r.transcribed = true;
        return r;
    }
    RecordingPage* open(const Recording& recording, bool waitForAudio = true) {
        auto* page = new RecordingPage(*backend, recording);
        detach(navigator->push(page));
        if (waitForAudio && !test::waitUntil([&] { return page->ready().has_value(); }, 15s))
            throw std::runtime_error("the audio did not load");
        return page;
    }
    static void close(Page* page) {
        page->finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The files of the data folder that the page made.
    QStringList leftovers() const { return QDir(toQString(dataFolder())).entryList({"ecoute*"}, QDir::Files); }

private slots:
    void initTestCase() {
        cloud = std::make_unique<test::LocalCloud>();
        useLanguage("en");
    }
    void init() {
        cloud->reset();
        window = std::make_unique<test::SignedInWindow>(*cloud, "player");
        backend = &window->backend();
        navigator = &window->navigator();
        uid = window->uid();
    }
    void cleanup() {
        window.reset();
        useLanguage("en");
    }

    void audioFileName_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("local");
        QTest::newRow("wav") << "dictation-1.wav"
                             << "ecoute.wav";
        QTest::newRow("m4a") << "memo.2026.m4a"
                             << "ecoute.m4a";
        QTest::newRow("no dot") << "memo"
                                << "ecoute.wav";
    }
    void audioFileName() {
        QFETCH(QString, stored);
        QFETCH(QString, local);
        Recording r;
        r.fileName = stored.toStdString();
        QCOMPARE(toQString(RecordingPage::audioFile(r)), toQString(dataFolder()) + "/" + local);
    }

    // The audio lands in the data folder and plays; the slider spans the length in ms and
    // seeks; the clock follows; at the end the position is back at 0 with the play button.
    // Closing releases the player and removes the file.
    void playsTheDownloadedAudio() {
        const std::string wav = tone(1500);
        auto* page = open(store("dictation-1.wav", wav));
        QCOMPARE(page->ready(), std::optional<bool>(true));
        QCOMPARE(test::readBytes(dataFolder() / "ecoute.wav"), wav);
        QCOMPARE(page->slider()->maximum(), 1500);
        QVERIFY(page->slider()->isEnabled());
        QCOMPARE(page->clockLabel()->text(), QString("0:00 / 0:01"));
        QCOMPARE(page->playButton()->toolTip(), QString("Play"));
        QCOMPARE(page->player()->source().toLocalFile(), toQString(dataFolder() / "ecoute.wav"));

        QTest::mouseClick(page->playButton(), Qt::LeftButton);
        if (!test::waitUntil([&] { return page->playing(); }, 5s))
            QSKIP("this machine's media player does not play (no sound output)");
        QCOMPARE(page->playButton()->toolTip(), QString("Pause"));
        QVERIFY(test::waitUntil([&] { return page->position() > 0; }, 5s));
        QVERIFY(test::waitUntil([&] { return !page->playing(); }, 10s));
        QCOMPARE(page->position(), 0);
        QCOMPARE(page->slider()->value(), 0);
        QCOMPARE(page->playButton()->toolTip(), QString("Play"));

        page->slider()->setValue(1000);  // as a drag does
        QVERIFY(test::waitUntil([&] { return page->player()->position() >= 1000; }, 5s));

        close(page);
        QVERIFY(leftovers().isEmpty());
    }

    // Duration 0: the slider stays disabled until the player reports the real length.
    void lengthComesFromThePlayer() {
        auto* page = open(store("dictation-1.wav", tone(2500), 0));
        QCOMPARE(page->ready(), std::optional<bool>(true));
        if (page->length() == 0) QVERIFY(!page->slider()->isEnabled());
        QVERIFY(test::waitUntil([&] { return page->length() > 0; }, 10s));
        QVERIFY(std::abs(page->length() - 2500) < 100);
        QVERIFY(page->slider()->isEnabled());
        QCOMPARE(page->slider()->maximum(), static_cast<int>(page->length()));
        QCOMPARE(page->clockLabel()->text(), QString("0:00 / 0:02"));
    }

    void audioUnavailable_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no stored file name") << ""
                                             << "";
        QTest::newRow("no audio object") << "gone.wav"
                                         << "missing";
        QTest::newRow("not a WAV") << "bad.wav"
                                   << "garbage";
        QTest::newRow("truncated") << "cut.wav"
                                   << "truncated";
        QTest::newRow("network lost") << "lost.wav"
                                      << "drop";
        QTest::newRow("server error") << "error.wav"
                                      << "500";
    }
    // Each of these shows the unavailable text, leaves no partial file, and the
    // transcription still shows.
    void audioUnavailable() {
        QFETCH(QString, fileName);
        QFETCH(QString, fault);
        std::optional<std::string> audio = tone(1000);
        if (fault == "missing") audio.reset();
        if (fault == "garbage") audio = std::string(4000, 'x');
        if (fault == "truncated") audio = tone(1000).substr(0, 30);
        if (fault == "drop") cloud->fault({{"path", "/v0/b/"}, {"drop", true}});
        if (fault == "500") cloud->fault({{"path", "/v0/b/"}, {"status", 500}});
        const Recording recording = store(fileName.toStdString(), fileName.isEmpty() ? std::nullopt : audio);
        cloud->clearRequests();
        auto* page = open(recording);
        // A file the player cannot read is found out once the player has tried it.
        const bool unavailable = test::waitUntil([&] { return page->ready() == std::optional<bool>(false); }, 10s);
        QVERIFY2(unavailable, qPrintable(QString("ready: %1, files: %2")
                                             .arg(page->ready() ? int(*page->ready()) : -1)
                                             .arg(leftovers().join(' '))));
        QVERIFY(page->audioMessage()->isVisible());
        QCOMPARE(page->audioMessage()->text(), QString("The audio of this recording is not available."));
        QVERIFY(!page->playButton()->isVisible());
        if (fileName.isEmpty()) QVERIFY(cloud->requests("/v0/b/").empty());
        if (fault != "garbage" && fault != "truncated") QVERIFY(leftovers().isEmpty());
        QVERIFY(test::waitUntil([&] { return page->textState() == RecordingPage::TextState::shown; }));
        QCOMPARE(page->textLabel()->text(), QString("The transcription."));
        close(page);
        QVERIFY(leftovers().isEmpty());
    }

    void transcription_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("copyButton");
        QTest::newRow("text") << "Dear Ann, thanks." << false << "Dear Ann, thanks." << true;
        QTest::newRow("blank") << "  \n " << false << "This recording has no text." << false;
        QTest::newRow("unreadable") << "Dear Ann." << true
                                    << "The text could not be read. Check your Internet connection." << false;
    }
    // "…" while the text loads, then one of its three states; "Copy the text" only for a
    // text, reading "Copied" for two seconds. The player works either way.
    void transcription() {
        QFETCH(QString, stored);
        QFETCH(bool, fails);
        QFETCH(QString, shown);
        QFETCH(bool, copyButton);
        const Recording recording = store("dictation-1.wav", tone(500), 500, stored.toStdString());
        if (fails)
            cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"status", 503}, {"delayMs", 200}, {"times", 1}});
        else
            cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"delayMs", 200}, {"times", 1}});
        auto* page = open(recording, false);
        QCOMPARE(page->textLabel()->text(), QString("…"));
        QCOMPARE(page->audioMessage()->text(), QString("Loading audio…"));
        QVERIFY(test::waitUntil([&] { return page->textState() != RecordingPage::TextState::loading; }));
        QCOMPARE(page->textLabel()->text(), shown);
        QCOMPARE(page->copyTextButton()->isVisible(), copyButton);
        QVERIFY(test::waitUntil([&] { return page->ready().has_value(); }));
        QCOMPARE(page->ready(), std::optional<bool>(true));
        if (!copyButton) return;
        QCOMPARE(page->copyTextButton()->text(), QString("Copy the text"));
        QTest::mouseClick(page->copyTextButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), stored);
        QCOMPARE(page->copyTextButton()->text(), QString("Copied"));
        QTest::qWait(1500);
        QCOMPARE(page->copyTextButton()->text(), QString("Copied"));
        QVERIFY(test::waitUntil([&] { return page->copyTextButton()->text() == "Copy the text"; }, 2s));
    }

    // A page closed while its audio and text are on their way: nothing shows, nothing
    // crashes, and the audio file that arrives later does not stay.
    void closedWhileLoading() {
        const Recording recording = store("dictation-1.wav", tone(3000));
        cloud->fault({{"path", "/v0/b/"}, {"delayMs", 400}, {"times", 1}});
        cloud->fault({{"path", "/v1/"}, {"delayMs", 400}, {"times", 1}});
        auto* page = open(recording, false);
        QApplication::processEvents();
        close(page);
        QTest::qWait(1000);
        QCOMPARE(cloud->requests("/v0/b/").size(), 1u);
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(navigator->depth(), 0);
    }

    // Opening and closing twenty pages leaves no file behind.
    void noFilesPileUp() {
        const Recording recording = store("dictation-1.wav", tone(500));
        for (int i = 0; i < 20; ++i) close(open(recording));
        QVERIFY(leftovers().isEmpty());
    }

    // Renders every state of the page in every language at 1x, 1.5x and 2x when
    // ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the recording page");
        QDir().mkpath(out);
        const Recording recording =
            store("dictation-1.wav", tone(1500), 75000,
                  "Chère Madame Dupont-Janssens,\n\nSuite à notre entretien de ce matin, je vous confirme que le "
                  "dossier de succession sera examiné la semaine prochaine.");
        // Without audio, and without a name.
        Recording noAudio = recording;
        noAudio.fileName.clear();
        noAudio.name.clear();
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (double ratio : {1.0, 1.5, 2.0}) {
                const auto save = [&](QWidget& widget, const QString& name) {
                    // Twice: a text that arrived last is laid out over two passes.
                    QApplication::processEvents();
                    QApplication::processEvents();
                    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    widget.render(&image);
                    image.save(QString("%1/recording_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                cloud->fault({{"path", "/v0/b/"}, {"delayMs", 300}, {"times", 1}});
                cloud->fault({{"path", "/v1/"}, {"delayMs", 300}, {"times", 1}});
                auto* page = open(recording, false);
                save(*navigator, "loading");
                QVERIFY(test::waitUntil([&] {
                    return page->ready().has_value() && page->textState() != RecordingPage::TextState::loading;
                }));
                save(*navigator, "ready");
                page->copyText();
                save(*navigator, "copied");
                close(page);

                cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"status", 503}, {"times", 1}});
                auto* unavailable = open(noAudio);
                QVERIFY(test::waitUntil([&] { return unavailable->textState() != RecordingPage::TextState::loading; }));
                save(*navigator, "unavailable");
                close(unavailable);
            }
        }
        useLanguage("en");
    }
};

QTEST_MAIN(TestRecordingPage)
#include "tst_recordings_recording_page.moc"
