// The pill process with the platform fakes, a scripted speech service and the
// local stand-in cloud: the road from the shortcut to the inserted text, and the failures.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <numeric>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "cloud/backend_exception.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "core/read_file.h"
#include "handoff/correction_handoff.h"
#include "handoff/panel_launcher.h"
#include "input/insertion_check.h"
#include "input/text_inserter.h"
#include "l10n/l10n.h"
#include "pill/dictation_controller.h"
#include "pill/network_watchdog.h"
#include "pill/pill_process.h"
#include "pill/settings_follower.h"
#include "pill/shortcut_bindings.h"
#include "pill/text_actions.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/key_event.h"
#include "platform/platform_error.h"
#include "speech/kept_dictation.h"
#include "speech/outbox.h"
#include "speech/speech_refusal.h"
#include "support/fake_panel_launcher.h"
#include "support/local_cloud.h"
#include "support/spoken_audio.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// The speech service, scripted per segment: what each upload answers when finished.
struct FakeSpeech {
    struct Upload : LiveUpload {
        FakeSpeech* owner;
        std::string bytes;
        explicit Upload(FakeSpeech* o) : owner(o) {}
        void add(std::string_view chunk) override {
            bytes.append(chunk);
            owner->added += chunk.size();
        }
        Future<SpeechResult> finish() override {
            owner->received.push_back(bytes.size());
            if (owner->down)
                return Future<SpeechResult>::failed(
                    std::make_exception_ptr(IoError(IoError::Kind::refused, "connection refused")));
            if (owner->answers.empty()) return Future<SpeechResult>::ready({"", std::nullopt, 0});
            auto answer = owner->answers.front();
            owner->answers.erase(owner->answers.begin());
            if (answer.error) return Future<SpeechResult>::failed(answer.error);
            return Future<SpeechResult>::ready({answer.text, std::nullopt, std::int64_t(bytes.size() / 32)});
        }
        void abort() override {}
        void onBroken(std::function<void(std::exception_ptr)>) override {}
    };
    struct Answer {
        std::string text;
        std::exception_ptr error;
    };
    std::vector<Answer> answers;
    std::vector<std::size_t> received;  // audio bytes of every finished upload
    std::size_t added = 0;              // audio bytes sent, finished or not
    bool down = false;                  // unreachable: uploads neither open nor finish

    DictationController::SpeechFactory factory() {
        return [this](const AppConfig&, SpeechClient::TokenSource) -> DictationSession::Uploads {
            return [this] {
                if (down)
                    return Future<std::shared_ptr<LiveUpload>>::failed(
                        std::make_exception_ptr(IoError(IoError::Kind::refused, "connection refused")));
                return Future<std::shared_ptr<LiveUpload>>::ready(std::make_shared<Upload>(this));
            };
        };
    }
};

std::vector<std::uint8_t> loudAudio(int ms) { return test::squareWavePcm(ms); }
// A muted microphone: digital silence, with the odd sample a step off zero.
std::vector<std::uint8_t> mutedAudio(int ms) { return test::squareWavePcm(ms, 3); }

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

class TestDictationController : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataFolder> folder;
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<FakePlatform> fakes;
    std::shared_ptr<FakeSecretProtector> protector;
    FakeSpeech speech;
    test::FakePanelLauncher panels;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<PillProcess> process;
    DictationController* pill = nullptr;
    std::vector<std::pair<Phase, QString>> shown;  // every phase entered, with its message

    void writeConfig(const std::string& json) {
        std::filesystem::create_directories(dataFolder());
        std::ofstream(AppConfig::file()) << json;
    }

    std::string uid;

    void signIn() {
        uid = cloud->createUser("ada@example.org", "secret12");
        Account account(Environment::named("local"), dataFolder(), protector);
        test::await(account.signIn("ada@example.org", "secret12"));
    }

    void startPill(bool selfTest = false) {
        window = std::make_unique<QWidget>();
        process = std::make_unique<PillProcess>(
            window.get(), PillProcess::Dependencies{fakes->platform, panels, speech.factory(), protector}, selfTest);
        process->onQuit = [](int) {};
        pill = &process->controller();
        QObject::connect(pill, &DictationController::phaseChanged, pill,
                         [this](Phase phase) { shown.emplace_back(phase, pill->message()); });
        test::await(process->start());
    }

    void stopPill() {
        pill = nullptr;
        process.reset();
    }

    bool wasShown(Phase phase, const QString& message) const {
        return std::find(shown.begin(), shown.end(), std::make_pair(phase, message)) != shown.end();
    }

    // The watchdog's rounds until the pill is in `phase` (a round already under way makes
    // another return at once).
    bool watchUntil(Phase phase) {
        return test::waitUntil([&] {
            detach(process->watchdog().check());
            return pill->phase() == phase;
        });
    }

    // The audio bytes the stored kept dictation says are transcribed.
    static std::int64_t keptCovers() {
        const auto json = test::LocalCloud::Json::parse(test::readBytes(dataFile("kept.json")), nullptr, false);
        return json.is_object() ? json.value("bytes", std::int64_t(0)) : std::int64_t(0);
    }

    // Feeds `ms` of a square wave (silence for 0) to the recording, counted in `sent`.
    std::size_t sent = 0;
    void feed(int ms, std::int16_t amplitude) {
        for (int i = 0; i < ms; i += 100) {
            const auto chunk = test::squareWavePcm(100, amplitude);
            sent += chunk.size();
            fakes->recorder->deliver(chunk);
        }
    }

    // Starts a dictation, feeds `ms` of audio, and stops it.
    void dictate(int ms) {
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::starting);
        for (int sent = 0; sent < ms; sent += 100) fakes->recorder->deliver(loudAudio(100));
        QCOMPARE(pill->phase(), Phase::recording);
        test::await(pill->toggle());
    }

private slots:
    void init() {
        folder = std::make_unique<test::TempDataFolder>();
        cloud = std::make_unique<test::LocalCloud>();
        fakes = std::make_unique<FakePlatform>();
        protector = std::make_shared<FakeSecretProtector>();
        speech = FakeSpeech();
        shown.clear();
        sent = 0;
        panels = test::FakePanelLauncher();
        writeConfig(R"({"environment": "local"})");
    }

    void cleanup() {
        stopPill();
        window.reset();
        cloud.reset();
        fakes.reset();
        folder.reset();
    }

    // Shortcut, audio, shortcut: the text is pasted into the text field in front, the
    // timing line is written, the settings window was opened at start.
    void dictationIsPasted() {
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"hello world", nullptr}};
        startPill();
        QCOMPARE(pill->phase(), Phase::idle);
        QCOMPARE(pill->hotkeyLabel(), QString("Ctrl+Space"));
        QCOMPARE(panels.opened, 1);
        dictate(1500);
        QCOMPARE(pill->phase(), Phase::done);
        QVERIFY(pill->lastText().has_value());
        QVERIFY(!fakes->clipboard->written.empty());
        QCOMPARE(QString::fromStdString(fakes->clipboard->written.front()), *pill->lastText());
        const auto timing = lines(dataFile("timings.csv"));
        QCOMPARE(timing.size(), std::size_t(1));
        const QStringList fields = QString::fromStdString(timing[0]).split(';');
        QCOMPARE(fields.size(), 13);
        QCOMPARE(fields[2], QString("backend"));
        QCOMPARE(fields[3], QString("paste"));
        QVERIFY(fields[11].startsWith("text type=50004 valeur=modifiable"));
        QVERIFY(fields[12].startsWith("silence="));
        QVERIFY(!std::filesystem::exists(dataFile("journal.txt")));
        // The audio written while recording is gone once the dictation is filed.
        QVERIFY(!std::filesystem::exists(dataFile("kept.pcm")));
        QVERIFY(!std::filesystem::exists(dataFile("kept.json")));
    }

    // A field that takes one line: the line breaks of the dictation become spaces, whether
    // pasted or typed, so that no Return submits the form around it. The text kept for
    // paste-last keeps its lines.
    void singleLineFieldGetsSpaces_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("paste") << "paste";
        QTest::newRow("type") << "type";
    }
    void singleLineFieldGetsSpaces() {
        QFETCH(QString, mode);
        signIn();
        writeConfig(R"({"environment": "local", "insert_mode": ")" + mode.toStdString() + R"("})");
        RawFocus field{false, 50004, false, std::nullopt, "firefox-esr"};
        field.singleLine = true;
        fakes->focus->answer = field;
        speech.answers = {{"first line\nsecond line", nullptr}};
        startPill();
        dictate(1000);
        QCOMPARE(pill->phase(), Phase::done);
        QVERIFY(pill->lastText() && pill->lastText()->contains('\n'));
        const QString inserted = QString(*pill->lastText()).replace('\n', ' ');
        if (mode == "paste") {
            QCOMPARE(QString::fromStdString(fakes->clipboard->written.front()), inserted);
        } else {
            QVERIFY(fakes->keys->batches.back() == TextInserter::typingEvents(inserted));
        }
        for (const KeyEvent& e : fakes->keys->allEvents()) QVERIFY(e.vk != vk::returnKey);
    }

    // The failures of one dictation: message, phase and what is kept.
    void failures_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("kind");  // 0 speech refusal, 1 network, 2 backend 500
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("kept");
        QTest::newRow("short refusal not kept") << 800 << 2 << "Server error (500)." << false;
        QTest::newRow("long refusal kept") << 5000 << 2 << "Dictation kept. Server error (500)." << true;
        QTest::newRow("speech refusal")
            << 2000 << 0 << "Dictation kept. Error: The speech recognition service refused the dictation (400)."
            << true;
        QTest::newRow("network, kept") << 2000 << 1 << "No Internet connection. Dictation kept." << true;
        QTest::newRow("network, short") << 500 << 1 << "No Internet connection." << false;
    }

    void failures() {
        QFETCH(int, ms);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, kept);
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        const std::exception_ptr errors[] = {
            std::make_exception_ptr(SpeechRefusal(400, "bad")),
            std::make_exception_ptr(IoError(IoError::Kind::refused, "connection refused")),
            std::make_exception_ptr(BackendException(500, "boom")),
        };
        speech.answers = {{"", errors[kind]}};
        startPill();
        dictate(ms);
        QTRY_COMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(), message);
        QCOMPARE(pill->hasKept(), kept);
        QCOMPARE(std::filesystem::exists(dataFile("kept.pcm")), kept);
        const auto journal = lines(dataFile("journal.txt"));
        QCOMPARE(journal.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(journal[1]).startsWith("  ERREUR : "));
        QVERIFY(!std::filesystem::exists(dataFile("timings.csv")));
    }

    // The journal and the timing file cannot be written (a folder stands in their place, as a
    // file held by another program or a full disk would refuse them): the text still lands,
    // a failed dictation is still kept, and the pill never stays in recording or processing.
    void diagnosticsNeverCostADictation() {
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        std::filesystem::create_directories(dataFile("journal.txt"));
        std::filesystem::create_directories(dataFile("timings.csv"));
        speech.answers = {{"hello world", nullptr},
                          {"", std::make_exception_ptr(IoError(IoError::Kind::refused, "down"))}};
        startPill();
        dictate(1500);
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(QString::fromStdString(fakes->clipboard->written.front()), *pill->lastText());

        dictate(2000);
        QTRY_COMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(), QString("No Internet connection. Dictation kept."));
        QVERIFY(pill->hasKept());
        QVERIFY(std::filesystem::exists(dataFile("kept.pcm")));
    }

    // After a network failure the watchdog probes the speech host: nothing changes while it
    // cannot be reached; once it can, the kept dictation is transcribed in the background and
    // its text waits for the shortcut, nothing inserted meanwhile. A failure of that attempt
    // leaves the dictation kept as before, and the next return of the connection offers it
    // instead of trying again on its own; a press during the attempt inserts the text once
    // it is there.
    void connectionRestored_data() {
        QTest::addColumn<QString>("attempt");
        QTest::newRow("transcribed") << "transcribed";
        QTest::newRow("fails") << "fails";
        QTest::newRow("pressed during it") << "pressed during it";
    }
    void connectionRestored() {
        QFETCH(QString, attempt);
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"", std::make_exception_ptr(IoError(IoError::Kind::refused, "down"))}};
        startPill();
        dictate(2000);
        QCOMPARE(pill->message(), QString("No Internet connection. Dictation kept."));
        cloud->stop();
        test::await(process->watchdog().check());
        QCOMPARE(pill->message(), QString("No Internet connection. Dictation kept."));
        cloud->restart();
        speech.received.clear();
        speech.answers = {{"kept words", attempt == "fails"
                                             ? std::make_exception_ptr(IoError(IoError::Kind::refused, "down again"))
                                             : nullptr}};
        if (attempt == "pressed during it")
            cloud->fault(test::LocalCloud::Json{
                {"path", cloud->functionPath("desktopFormat")}, {"method", "POST"}, {"times", 1}, {"delayMs", 300}});
        test::await(process->watchdog().check());
        if (attempt == "pressed during it") {
            QCOMPARE(pill->phase(), Phase::processing);
            QVERIFY(pill->transcribingInBackground());
            test::await(pill->toggle());
            QTRY_COMPARE(pill->phase(), Phase::done);
            QCOMPARE(QString::fromStdString(fakes->clipboard->written.front()), *pill->lastText());
            QVERIFY(pill->lastText()->contains("kept words", Qt::CaseInsensitive));
            QVERIFY(!KeptDictation::stored(dataFolder()));
            return;
        }
        if (attempt == "fails") {
            QTRY_COMPARE(pill->phase(), Phase::error);
            QCOMPARE(pill->message(), QString("No Internet connection. Dictation kept."));
            QVERIFY(pill->hasKept());
            QVERIFY(KeptDictation::stored(dataFolder()));
            test::await(process->watchdog().check());
            QCOMPARE(pill->message(), QString("Connection restored: Ctrl+Space inserts the dictation."));
            QCOMPARE(speech.received.size(), std::size_t(1));
            speech.answers = {{"kept words", nullptr}};
            test::await(pill->toggle());
            QCOMPARE(pill->phase(), Phase::done);
            QCOMPARE(speech.received, (std::vector<std::size_t>{2000 * 32, 2000 * 32}));
            return;
        }
        QTRY_COMPARE(pill->phase(), Phase::waiting);
        QCOMPARE(pill->message(), QString("Dictation ready: Ctrl+Space inserts it."));
        QVERIFY(fakes->clipboard->written.empty());
        const QString text = pill->waitingText().value_or("");
        QVERIFY(text.contains("kept words", Qt::CaseInsensitive));
        // Stored whole: the shortcut sends nothing again.
        QCOMPARE(keptCovers(), std::int64_t(2000 * 32));
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(QString::fromStdString(fakes->clipboard->written.front()), text);
        QCOMPARE(speech.received, std::vector<std::size_t>{2000 * 32});
        QVERIFY(!pill->hasKept());
        QVERIFY(!KeptDictation::stored(dataFolder()));
        QTRY_COMPARE(cloud->requests(cloud->functionPath("desktopSave")).size(), std::size_t(1));
    }

    // The connection goes while the user speaks, noticed by a segment's exchange or by the
    // watchdog's probes: the recording goes on, to disk only; the segment transcribed before
    // is kept; the stop keeps the dictation with all its audio until the connection is back,
    // which transcribes only the rest, in the background, and the shortcut inserts the whole.
    void recordingGoesOnWithoutConnection_data() {
        QTest::addColumn<QString>("noticedBy");
        QTest::newRow("a segment's exchange") << "exchange";
        QTest::newRow("the watchdog") << "watchdog";
    }
    void recordingGoesOnWithoutConnection() {
        QFETCH(QString, noticedBy);
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"first part", nullptr}, {"the rest", nullptr}};
        startPill();
        test::await(pill->toggle());
        feed(16000, 8000);  // a first segment, closed at the pause that follows
        feed(1000, 0);
        QTRY_VERIFY(keptCovers() > 0);
        const auto transcribed = std::size_t(keptCovers());
        if (noticedBy == "exchange") {
            // The second segment's answer never comes: its exchange breaks at its end.
            speech.down = true;
            feed(16000, 8000);
            feed(1000, 0);
        } else {
            cloud->stop();
            test::await(process->watchdog().check());
            test::await(process->watchdog().check());
        }
        QTRY_VERIFY(pill->recordingOffline());
        QCOMPARE(pill->phase(), Phase::recording);
        QCOMPARE(pill->viewState().notice, QString("No Internet connection: still recording"));
        const std::size_t sentBefore = speech.added;
        feed(3000, 8000);
        QCOMPARE(pill->phase(), Phase::recording);
        QCOMPARE(speech.added, sentBefore);  // nothing sent while offline
        QCOMPARE(std::size_t(std::filesystem::file_size(dataFile("kept.pcm"))), sent);
        speech.down = false;
        speech.received.clear();
        test::await(pill->toggle());
        QVERIFY(wasShown(Phase::error, "Dictation kept: transcribed when the connection returns."));
        QVERIFY(pill->hasKept());
        QCOMPARE(std::size_t(keptCovers()), transcribed);
        if (noticedBy == "watchdog") {
            test::await(process->watchdog().check());
            QCOMPARE(pill->phase(), Phase::error);
            cloud->restart();
        }
        QVERIFY(watchUntil(Phase::waiting));
        QVERIFY(fakes->clipboard->written.empty());
        // Only what was not transcribed, once, cut at its pauses as it was recorded.
        QCOMPARE(std::accumulate(speech.received.begin(), speech.received.end(), std::size_t(0)), sent - transcribed);
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::done);
        QVERIFY2(pill->lastText()->startsWith("first part", Qt::CaseInsensitive) && pill->lastText()->endsWith("rest"),
                 qPrintable(*pill->lastText()));
        QVERIFY(!KeptDictation::stored(dataFolder()));
    }

    // A kept dictation transcribed whole before the program ended is offered with its text at
    // the next start: the shortcut inserts it, Copy hands it over; either files it once and
    // sends nothing to the speech service.
    void transcribedKeptDictationAtStart_data() {
        QTest::addColumn<bool>("copied");
        QTest::newRow("shortcut") << false;
        QTest::newRow("copy") << true;
    }
    void transcribedKeptDictationAtStart() {
        QFETCH(bool, copied);
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        const std::string pcm(64000, '\x01');
        const DictationProgress whole{{SegmentResult{"raw words", "Formatted words.", 2000, 0, 0}}, 64000};
        KeptDictation::save(dataFolder(), uid, pcm, whole, "dictation-4");
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        startPill();
        QCOMPARE(pill->phase(), Phase::waiting);
        QCOMPARE(pill->message(), QString("Dictation ready: Ctrl+Space inserts it."));
        if (copied) {
            test::await(process->textActions().copyLast());
            QCOMPARE(pill->message(), QString("Copied"));
            QVERIFY(fakes->keys->allEvents().empty());
        } else {
            test::await(pill->toggle());
            QCOMPARE(pill->message(), QString());
        }
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(fakes->clipboard->written, std::vector<std::string>{"Formatted words."});
        QCOMPARE(*pill->lastText(), QString("Formatted words."));
        QVERIFY(speech.received.empty());
        QVERIFY(!pill->hasKept());
        QVERIFY(!KeptDictation::stored(dataFolder()));
        QTRY_VERIFY(std::filesystem::is_empty(dataFile("outbox")));
        const auto saves = cloud->requests(cloud->functionPath("desktopSave"));
        QCOMPARE(saves.size(), std::size_t(1));
        const auto body = test::LocalCloud::Json::parse(saves[0]["body"].get<std::string>());
        QCOMPARE(body.value("dictationId", ""), std::string("dictation-4"));
    }

    // A 401 signs the user out; the idle pill then offers "Log in".
    void unauthorisedSignsOut() {
        signIn();
        speech.answers = {{"", std::make_exception_ptr(BackendException(401, "expired"))}};
        startPill();
        dictate(500);
        QCOMPARE(pill->message(), QString("Session expired: log in again."));
        QVERIFY(!pill->account()->signedIn());
        QVERIFY(!std::filesystem::exists(dataFile("session.json")));
    }

    // A kept dictation outlives the process, is offered at the next start, and the retry
    // sends only what was not transcribed; delivery clears the stored copy.
    void keptDictationSurvivesRestart() {
        signIn();
        speech.answers = {{"", std::make_exception_ptr(IoError(IoError::Kind::refused, "down"))}};
        startPill();
        dictate(2000);
        QVERIFY(pill->hasKept());
        stopPill();
        fakes = std::make_unique<FakePlatform>();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"kept words", nullptr}};
        speech.received.clear();
        startPill();
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(), QString("Dictation kept: Ctrl+Space inserts it."));
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(speech.received, std::vector<std::size_t>{2000 * 32});
        QVERIFY(!pill->hasKept());
        QVERIFY(!std::filesystem::exists(dataFile("kept.pcm")));
    }

    // The pill ends without any chance to clean up, as in a crash, while recording or while
    // the last segment is processed: the audio written while recording is offered at the
    // next start, the retry sends only what was not transcribed, and the account gets the
    // dictation once.
    void crashLeavesTheDictationKept_data() {
        QTest::addColumn<bool>("processing");
        QTest::newRow("while recording") << false;
        QTest::newRow("while processing") << true;
    }
    void crashLeavesTheDictationKept() {
        QFETCH(bool, processing);
        signIn();
        speech.answers = {{"first part", nullptr}, {"second part", nullptr}};
        // The second segment's formatting is held: the end comes while it runs.
        cloud->fault(test::LocalCloud::Json{{"path", cloud->functionPath("desktopFormat")},
                                            {"method", "POST"},
                                            {"skip", 1},
                                            {"times", 1},
                                            {"delayMs", 5000}});
        startPill();
        test::await(pill->toggle());
        feed(16000, 8000);  // a first segment, closed at the pause that follows
        feed(1000, 0);
        feed(2000, 8000);
        QTRY_VERIFY(keptCovers() > 0);
        const auto transcribed = std::size_t(keptCovers());
        QCOMPARE(std::size_t(std::filesystem::file_size(dataFile("kept.pcm"))), sent);
        if (processing) {
            detach(pill->toggle());
            auto formatting = [&] {
                int n = 0;
                for (const auto& r : cloud->requests(cloud->functionPath("desktopFormat"))) n += r["method"] == "POST";
                return n;
            };
            QTRY_COMPARE(formatting(), 2);
            QCOMPARE(pill->phase(), Phase::processing);
        }
        stopPill();

        cloud->clearFaults();
        fakes = std::make_unique<FakePlatform>();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"the rest", nullptr}};
        speech.received.clear();
        startPill();
        QCOMPARE(pill->message(), QString("Dictation kept: Ctrl+Space inserts it."));
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(speech.received, std::vector<std::size_t>{sent - transcribed});
        // The text of the segment transcribed before the end, then that of the rest.
        QVERIFY2(pill->lastText()->startsWith("first part", Qt::CaseInsensitive) && pill->lastText()->endsWith("rest"),
                 qPrintable(*pill->lastText()));
        QVERIFY(!std::filesystem::exists(dataFile("kept.pcm")));
        QVERIFY(!std::filesystem::exists(dataFile("kept.json")));
        QTRY_COMPARE(cloud->requests("/signed-upload/").size(), std::size_t(1));
        QCOMPARE(cloud->requests(cloud->functionPath("desktopSave")).size(), std::size_t(1));
    }

    // Killed after the dictation was filed and before its kept files were removed: the next
    // start delivers the filed pair and still offers the dictation; retried and filed again
    // with the same identifier, it is in the account once.
    void killedBetweenFilingAndClearing() {
        signIn();
        const std::string pcm(64000, '\x01');
        KeptDictation::save(dataFolder(), uid, pcm, DictationProgress{}, "dictation-1");
        std::filesystem::create_directories(dataFile("outbox"));
        std::ofstream(dataFile("outbox") / "1700000000000000.json")
            << R"({"rawTranscription":"filed","text":"Filed.","audioMs":2000,"language":null,"micStartMs":null,)"
               R"("micName":null,"micKeptAwake":null,"dictationId":"dictation-1"})";
        std::ofstream(dataFile("outbox") / "1700000000000000.wav", std::ios::binary) << Outbox::wav(pcm);
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"filed", nullptr}};
        startPill();
        QCOMPARE(pill->message(), QString("Dictation kept: Ctrl+Space inserts it."));
        QTRY_VERIFY(std::filesystem::is_empty(dataFile("outbox")));
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::done);
        QTRY_VERIFY(std::filesystem::is_empty(dataFile("outbox")));
        QCOMPARE(cloud->requests(cloud->functionPath("desktopSave")).size(), std::size_t(2));
        QCOMPARE(test::await(pill->backend()->recentRecordings()).size(), std::size_t(1));
    }

    // Killed after the text went out and before the dictation was filed: the next start
    // files it (once, under its identifier) without offering it, so it is never inserted twice.
    void killedBetweenInsertionAndFiling() {
        signIn();
        const std::string pcm(64000, '\x01');
        const DictationProgress whole{{SegmentResult{"raw words", "Formatted words.", 2000, 0, 0}}, 64000};
        KeptDictation::save(dataFolder(), uid, pcm, whole, "dictation-2");
        KeptDictation::update(dataFolder(), uid, whole, "dictation-2", true);
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        startPill();
        QCOMPARE(pill->phase(), Phase::idle);
        QVERIFY(!pill->hasKept());
        QVERIFY(!KeptDictation::stored(dataFolder()));
        QTRY_VERIFY(std::filesystem::is_empty(dataFile("outbox")));
        QVERIFY(fakes->clipboard->written.empty());
        const auto saves = cloud->requests(cloud->functionPath("desktopSave"));
        QCOMPARE(saves.size(), std::size_t(1));
        const auto body = test::LocalCloud::Json::parse(saves[0]["body"].get<std::string>());
        QCOMPARE(body.value("text", ""), std::string("Formatted words."));
        QCOMPARE(body.value("dictationId", ""), std::string("dictation-2"));
        QTRY_COMPARE(cloud->requests("/signed-upload/").size(), std::size_t(1));
    }

    // No microphone at start (unplugged, a dock not yet attached): the start goes on, the
    // settings window opens, the outbox is delivered, the pill says what is missing, and a
    // dictation after the device came back records.
    void missingMicrophoneAtStart() {
        signIn();
        std::filesystem::create_directories(dataFile("outbox"));
        std::ofstream(dataFile("outbox") / "1700000000000000.json")
            << R"({"rawTranscription":"waiting","text":"Waiting.","audioMs":1000,"language":null,"micStartMs":null,)"
               R"("micName":null,"micKeptAwake":null,"dictationId":"dictation-3"})";
        std::ofstream(dataFile("outbox") / "1700000000000000.wav", std::ios::binary)
            << Outbox::wav(std::string(32000, '\x01'));
        fakes->recorder->startError = std::make_exception_ptr(
            PlatformError(PlatformError::Kind::noMicrophone, "no recording device is available"));
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"back again", nullptr}};
        startPill();
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(),
                 QString("Microphone unavailable: No microphone is connected. The next dictation tries it again."));
        QVERIFY(pill->resting());
        QCOMPARE(panels.opened, 1);
        QTRY_VERIFY(std::filesystem::is_empty(dataFile("outbox")));
        fakes->recorder->startError = nullptr;
        dictate(1000);
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(*pill->lastText(), QString("Back again"));
    }

    // No text field in front, or no window with the keyboard focus at all: the text waits
    // in `ready`, neither pasted nor typed; paste-last inserts it once a field has the focus.
    void readyThenPasteLast_data() {
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("mode");
        QTest::newRow("a button, paste") << "button"
                                         << "paste";
        QTest::newRow("no window, paste") << "none"
                                          << "paste";
        QTest::newRow("no window, type") << "none"
                                         << "type";
        QTest::newRow("the pill itself, type") << "pill"
                                               << "type";
    }
    void readyThenPasteLast() {
        QFETCH(QString, front);
        QFETCH(QString, mode);
        signIn();
        writeConfig(R"({"environment": "local", "insert_mode": ")" + mode.toStdString() + R"("})");
        RawFocus focus{front == "pill", 50000, std::nullopt, std::nullopt, "xfdesktop"};
        focus.noWindow = front == "none";
        fakes->focus->answer = focus;
        speech.answers = {{"for later", nullptr}};
        startPill();
        dictate(1000);
        QCOMPARE(pill->phase(), Phase::ready);
        QVERIFY(fakes->clipboard->written.empty());
        const std::vector<KeyEvent> typed = TextInserter::typingEvents(*pill->lastText());
        for (const auto& batch : fakes->keys->batches) QVERIFY(batch != typed);
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        test::await(process->textActions().pasteLast());
        QCOMPARE(pill->phase(), Phase::done);
        if (mode == "paste")
            QCOMPARE(fakes->clipboard->written.size(), std::size_t(1));
        else
            QVERIFY(fakes->keys->batches.back() == typed);
    }

    // A field whose text can be read is read again once the text is placed: "Inserted" only
    // when it shows there; "may not have arrived" with the paste-last shortcut when the
    // field stays as it was or shows something else, and the journal says why; a field that
    // can no longer be read says "Inserted" as before. A window that refuses our keys gets
    // nothing at all and the text is offered.
    void insertionIsChecked_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field");  // what the field shows after the insertion
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("why");  // in the journal; "" when nothing is written
        const int done = int(Phase::done), ready = int(Phase::ready);
        for (const QString mode : {"paste", "type"}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, qPrintable(mode)) << mode;
            };
            row("shows the text") << "text" << done << "";
            row("shows it autocorrected") << "corrected" << done << "";
            row("no longer readable") << "unreadable" << done << "";
        }
        // These two wait for the whole limit of the check.
        QTest::newRow("unchanged, type") << "type"
                                         << "unchanged" << ready << "le champ n'a pas changé";
        QTest::newRow("something else, paste") << "paste"
                                               << "other" << ready << "n'est pas celui inséré";
        QTest::newRow("elevated window, paste") << "paste"
                                                << "refuses" << ready << "administrateur";
        QTest::newRow("elevated window, type") << "type"
                                               << "refuses" << ready << "administrateur";
    }
    void insertionIsChecked() {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        QFETCH(int, phase);
        QFETCH(QString, why);
        signIn();
        writeConfig(R"({"environment": "local", "insert_mode": ")" + mode.toStdString() + R"("})");
        const std::string before = "Dear Sir, ";
        int reads = 0;
        fakes->foreground->refuses = field == "refuses";
        fakes->focus->reader = [&]() -> std::optional<RawFocus> {
            RawFocus focus{false, 50004, false, std::nullopt, "mousepad"};
            const bool after = ++reads > 1;
            std::string shown = before;
            if (after && field == "text") shown += "the meeting is at noon.";
            if (after && field == "corrected") shown += "The meeting is at  noon .";
            if (after && field == "other") shown += "x";
            if (after && field == "unreadable") return focus;
            focus.text = FieldText{shown, long(shown.size()), long(shown.size())};
            return focus;
        };
        speech.answers = {{"the meeting is at noon.", nullptr}};
        startPill();
        dictate(1000);
        QTRY_COMPARE_WITH_TIMEOUT(int(pill->phase()), phase, 5000);
        const QString message = pill->message();
        if (field == "refuses") {
            QCOMPARE(message, QString("Text ready: the window in front runs as administrator."));
            QVERIFY(fakes->clipboard->written.empty());
            QCOMPARE(reads, 0);
            const std::vector<KeyEvent> typed = TextInserter::typingEvents(*pill->lastText());
            for (const auto& batch : fakes->keys->batches) QVERIFY(batch != typed);
        } else if (phase == int(Phase::ready)) {
            QCOMPARE(message, "Text may not have arrived: " + process->shortcuts().pasteLabel() + " inserts it again.");
        }
        const bool journaled = std::filesystem::exists(dataFile("journal.txt"));
        QCOMPARE(journaled, !why.isEmpty());
        if (journaled)
            QVERIFY(QString::fromStdString(readFileIfExists(dataFile("journal.txt")).value_or("")).contains(why));
        // Whatever the check says, the dictation is filed once and the timing line written.
        QCOMPARE(lines(dataFile("timings.csv")).size(), std::size_t(1));
    }

    // While the check waits for the field, the pill is resting: the shortcut starts the next
    // dictation at once, and the check's verdict, come later, changes nothing.
    void shortcutDuringTheCheck() {
        signIn();
        fakes->focus->reader = [&]() -> std::optional<RawFocus> {
            RawFocus focus{false, 50004, false, std::nullopt, "mousepad"};
            focus.text = FieldText{"unchanging", 10, 10};
            return focus;
        };
        speech.answers = {{"first", nullptr}, {"second", nullptr}};
        startPill();
        dictate(1000);
        QCOMPARE(pill->phase(), Phase::processing);
        QVERIFY(pill->resting());
        QVERIFY(!pill->busy());
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::starting);
        QTest::qWait(int(InsertionCheck::limit.count()) + 500);
        QCOMPARE(pill->phase(), Phase::starting);
        QVERIFY(!std::filesystem::exists(dataFile("journal.txt")));
    }

    // The correction shortcut on a word selected in the window in front, then what the
    // correction window does: each branch's end on the pill, in the window, and in the journal.
    void correction_data() {
        QTest::addColumn<QString>("selection");  // what Ctrl+C copies; "-": nothing
        QTest::addColumn<QString>("window");     // what the correction window does
        QTest::addColumn<QString>("state");      // signed out, busy, or ready for it
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pasted");   // the corrected text pasted, "" when none
        QTest::addColumn<QString>("journal");  // a line the journal must hold
        const QString selectFirst = lookupAppLocalizations("en").msgSelectWordFirst("Ctrl+Alt+L");
        const int done = int(Phase::done), error = int(Phase::error), ready = int(Phase::ready),
                  idle = int(Phase::idle), starting = int(Phase::starting);
        QTest::newRow("corrected, its window in front again") << "Dupond"
                                                              << "saves"
                                                              << "" << done << "Corrected"
                                                              << "Dupont"
                                                              << "";
        QTest::newRow("no selection") << "-"
                                      << ""
                                      << "" << error << selectFirst << ""
                                      << "";
        QTest::newRow("more than 80 characters") << QString(81, 'a') << ""
                                                 << "" << error << selectFirst << ""
                                                 << "";
        QTest::newRow("a line break") << "two\nlines"
                                      << ""
                                      << "" << error << selectFirst << ""
                                      << "";
        QTest::newRow("another window in front after it") << "Dupond"
                                                          << "saves, other window"
                                                          << "" << ready << ""
                                                          << ""
                                                          << "";
        QTest::newRow("closed without saving") << "Dupond"
                                               << "cancels"
                                               << "" << idle << ""
                                               << ""
                                               << "";
        QTest::newRow("a dictation started meanwhile") << "Dupond"
                                                       << "saves, dictation"
                                                       << "" << starting << ""
                                                       << ""
                                                       << "";
        QTest::newRow("the lexicon request fails") << "Dupond"
                                                   << "saves, lexicon fails"
                                                   << "" << done << "Corrected"
                                                   << "Dupont"
                                                   << "LEXIQUE";
        QTest::newRow("the window does not start") << "Dupond"
                                                   << "does not start"
                                                   << "" << error << "Could not correct: "
                                                   << ""
                                                   << "ERREUR (correction)";
        QTest::newRow("signed out") << "Dupond"
                                    << ""
                                    << "signed out" << idle << ""
                                    << ""
                                    << "";
        QTest::newRow("busy dictating") << "Dupond"
                                        << ""
                                        << "busy" << starting << ""
                                        << ""
                                        << "";
    }
    void correction() {
        QFETCH(QString, selection);
        QFETCH(QString, window);
        QFETCH(QString, state);
        QFETCH(int, phase);
        QFETCH(QString, message);
        QFETCH(QString, pasted);
        QFETCH(QString, journal);
        if (state != "signed out") signIn();
        startPill();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        fakes->keys->onSend = [&](const std::vector<KeyEvent>& events) {
            const bool copies = std::any_of(events.begin(), events.end(),
                                            [](const KeyEvent& e) { return e.vk == vk::keyC && !e.isUp(); });
            if (copies && selection != "-") fakes->clipboard->setExternally(selection.toStdString());
        };
        panels.correction = [&](const QString&) -> Future<void> {
            if (window == "does not start")
                return Future<void>::failed(std::make_exception_ptr(StartError("no such program")));
            if (window.startsWith("saves")) CorrectionHandoff{"Dupont", "fr"}.write(dataFolder());
            if (window.contains("other window")) fakes->foreground->window = 2;
            if (window.contains("dictation")) detach(pill->toggle());
            if (window.contains("lexicon fails"))
                cloud->fault({{"path", "/v1/projects/"}, {"status", 500}, {"times", 1}});
            return Future<void>::ready();
        };
        if (state == "busy") test::await(pill->toggle());
        const std::size_t written = fakes->clipboard->written.size();
        test::await(process->textActions().correct());
        QCOMPARE(int(pill->phase()), phase);
        if (!message.isEmpty()) QVERIFY2(pill->message().startsWith(message), qPrintable(pill->message()));
        const bool asked = state.isEmpty() && selection.size() <= 80 && selection != "-" && !selection.contains('\n');
        QCOMPARE(panels.corrections, asked ? QStringList{selection} : QStringList{});
        const std::vector<std::string> after(fakes->clipboard->written.begin() + std::ptrdiff_t(written),
                                             fakes->clipboard->written.end());
        QCOMPARE(std::count(after.begin(), after.end(), "Dupont"), pasted.isEmpty() ? 0 : 1);
        if (window.startsWith("saves")) QCOMPARE(*pill->lastText(), QString("Dupont"));
        // The selection copied goes back on the clipboard after a paste: while the fakes live.
        if (!pasted.isEmpty()) QTest::qWait(TextInserter::restoreDelayMs + 100);
        // The corrected text, not pasted into another window, is offered for ten seconds.
        if (phase == int(Phase::ready)) {
            QTest::qWait(9000);
            QCOMPARE(pill->phase(), Phase::ready);
            QTRY_COMPARE_WITH_TIMEOUT(pill->phase(), Phase::idle, 2000);
        }
        if (!journal.isEmpty()) {
            QVERIFY(test::waitUntil([&] {
                const auto all = lines(dataFile("journal.txt"));
                return std::any_of(all.begin(), all.end(),
                                   [&](const std::string& l) { return l.find(journal.toStdString()) != l.npos; });
            }));
        }
    }

    // Copy-last: the last dictation's text on the clipboard and "Copied"; nothing before one.
    void copyLast() {
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"copy me", nullptr}};
        startPill();
        test::await(process->textActions().copyLast());
        QCOMPARE(pill->phase(), Phase::idle);
        QVERIFY(fakes->clipboard->written.empty());
        dictate(1000);
        fakes->clipboard->written.clear();
        test::await(process->textActions().copyLast());
        QCOMPARE(fakes->clipboard->written, std::vector<std::string>{pill->lastText()->toStdString()});
        QCOMPARE(pill->phase(), Phase::done);
        QCOMPARE(pill->message(), QString("Copied"));
    }

    void cancelWritesTwoJournalLines() {
        signIn();
        startPill();
        test::await(pill->toggle());
        fakes->recorder->deliver(loudAudio(2000));
        QVERIFY(std::filesystem::exists(dataFile("kept.pcm")));
        test::await(pill->cancel());
        QCOMPARE(pill->phase(), Phase::idle);
        QVERIFY(!std::filesystem::exists(dataFile("kept.pcm")));
        QVERIFY(!std::filesystem::exists(dataFile("kept.json")));
        const auto journal = lines(dataFile("journal.txt"));
        QCOMPARE(journal.size(), std::size_t(2));
        QCOMPARE(journal[1], std::string("  ANNULÉE"));
    }

    // The main shortcut held by another program stops the start-up with its message; a
    // taken paste-last shortcut is only not offered.
    void shortcutsTaken() {
        signIn();
        fakes->hotkeys->taken.insert({2, 32});  // ctrl+space
        startPill();
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(),
                 QString("Could not start: the shortcut Ctrl+Space is already used by another program"));
        QCOMPARE(panels.opened, 0);
    }

    void pasteShortcutTaken() {
        signIn();
        fakes->hotkeys->taken.insert({2 | 1, 88});  // ctrl+alt+x
        startPill();
        QCOMPARE(pill->phase(), Phase::idle);
        QVERIFY(process->shortcuts().pasteLabel().isEmpty());
        QCOMPARE(process->shortcuts().correctLabel(), QString("Ctrl+Alt+L"));
    }

    // A change made by the settings process is followed: new shortcut, new label; an
    // invalid file shows "Settings: ".
    void followsSettings() {
        signIn();
        startPill();
        QTest::qWait(1100);  // a new modification time
        writeConfig(R"({"environment": "local", "hotkey": "ctrl+alt+d", "ui_language": "en"})");
        process->follower().follow();
        QCOMPARE(pill->hotkeyLabel(), QString("Ctrl+Alt+D"));
        QVERIFY(fakes->hotkeys->press(2 | 1, 68));
        QTRY_COMPARE(pill->phase(), Phase::starting);
        test::await(pill->cancel());
        QTest::qWait(1100);
        writeConfig(R"({"environment": "local", "ready_sound": "yes"})");
        process->follower().follow();
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(),
                 "Settings: The file config.json cannot be used: “ready_sound” must be true or "
                 "false. The previous settings stay in force.");
        QCOMPARE(pill->hotkeyLabel(), QString("Ctrl+Alt+D"));
        const auto journal = lines(dataFile("journal.txt"));
        QVERIFY(!journal.empty() && journal.back().find("la clé \"ready_sound\"") != std::string::npos);
    }

    // No microphone at start, in other languages: the pill says so in the interface
    // language, the journal keeps the system's own words.
    void noMicrophoneAtStart_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("de") << "de"
                            << "Mikrofon nicht verfügbar: Es ist kein Mikrofon angeschlossen. Das nächste Diktat "
                               "versucht es erneut.";
        QTest::newRow("fr") << "fr"
                            << "Micro indisponible : Aucun micro n'est branché. La prochaine dictée le réessaie.";
    }
    void noMicrophoneAtStart() {
        QFETCH(QString, language);
        QFETCH(QString, message);
        signIn();
        writeConfig(R"({"environment": "local", "ui_language": ")" + language.toStdString() + R"("})");
        fakes->recorder->startError = std::make_exception_ptr(
            PlatformError(PlatformError::Kind::noMicrophone, "no recording device is available"));
        startPill();
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(), message);
        const auto journal = lines(dataFile("journal.txt"));
        QVERIFY(!journal.empty() && journal.back().find("no recording device is available") != std::string::npos);
    }

    // Damaged files at start-up: a configuration that cannot be read stops the start with
    // its reason; an unreadable session is a signed-out user; an unusable kept dictation
    // is removed, one with a field of the wrong type is reported and stays.
    void damagedFilesAtStart_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("keptFilesStay");
        QTest::newRow("config.json not JSON") << "config.json"
                                              << "{\"environment\": \"local\"," << false << true << false;
        QTest::newRow("config.json wrong type") << "config.json"
                                                << R"({"environment": "local", "hotkey": 5})" << false << true << false;
        QTest::newRow("session.json not JSON") << "session.json"
                                               << "{\"refresh_token\"" << true << false << false;
        QTest::newRow("kept.json not JSON") << "kept.json"
                                            << "{\"uid\"" << true << true << false;
        QTest::newRow("kept.json wrong type")
            << "kept.json"
            << R"({"uid": "UID", "bytes": "many", "command": false, "segments": []})" << false << true << true;
    }

    void damagedFilesAtStart() {
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(bool, started);
        QFETCH(bool, signedIn);
        QFETCH(bool, keptFilesStay);
        signIn();
        if (file.startsWith("kept")) {
            std::ofstream(dataFile("kept.pcm"), std::ios::binary) << std::string(64000, '\x01');
            content.replace("UID", QString::fromStdString(uid));
        }
        std::ofstream(dataFile(file.toStdString()), std::ios::binary) << content.toStdString();
        startPill();
        QCOMPARE(pill->phase(), started ? Phase::idle : Phase::error);
        // The language of an unreadable configuration is the default one: the reason is
        // looked for, not the words around it.
        if (!started && file == "config.json") QVERIFY2(pill->message().contains(file), qPrintable(pill->message()));
        // The pill names the trouble in the user's words; the journal keeps the detail.
        if (!started && file == "kept.json") {
            QVERIFY2(!pill->message().contains("bytes"), qPrintable(pill->message()));
            const auto journal = lines(dataFile("journal.txt"));
            QVERIFY(!journal.empty() && QString::fromStdString(journal.back()).contains("bytes"));
        }
        if (file != "config.json") QCOMPARE(pill->account()->signedIn(), signedIn);
        QVERIFY(!pill->hasKept());
        if (file.startsWith("kept")) {
            QCOMPARE(std::filesystem::exists(dataFile("kept.pcm")), keptFilesStay);
            QCOMPARE(std::filesystem::exists(dataFile("kept.json")), keptFilesStay);
        }
    }

    // Shortcut presses, audio and cancels in quick succession, none waited for: every
    // operation re-checks the phase after its waits, so the pill ends at rest, with one
    // timing line per delivered dictation, and nothing outlives what it refers to.
    void rapidPresses() {
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        for (int i = 0; i < 40; ++i) speech.answers.push_back({"words " + std::to_string(i), nullptr});
        startPill();
        for (int i = 0; i < 40; ++i) {
            detach(pill->toggle());
            if (fakes->recorder->isRecording()) fakes->recorder->deliver(loudAudio(100));
            if (i % 5 == 3) detach(pill->cancel());
            detach(pill->toggle());
            if (i % 7 == 0) QTest::qWait(5);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pill->resting(), 10000);
        const std::size_t delivered = lines(dataFile("timings.csv")).size();
        QVERIFY(delivered >= 1);
        QVERIFY(delivered <= speech.received.size());
        stopPill();  // with whatever is still pending
        QTest::qWait(50);
    }

    // The dictation shortcut in each mode: what a press, held for a while, and its release do;
    // a held dictation says how to end it.
    void shortcutModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("releaseStops");
        QTest::addColumn<bool>("hint");
        QTest::newRow("toggle, tap") << "toggle" << 0 << false << false;
        QTest::newRow("toggle, held") << "toggle" << 500 << false << false;
        QTest::newRow("unknown mode toggles") << "push" << 500 << false << false;
        QTest::newRow("hold") << "hold" << 500 << true << true;
        QTest::newRow("both, tap") << "both" << 0 << false << false;
        QTest::newRow("both, held") << "both" << 500 << true << true;
    }

    void shortcutModes() {
        QFETCH(QString, mode);
        QFETCH(int, heldMs);
        QFETCH(bool, releaseStops);
        QFETCH(bool, hint);
        writeConfig(R"({"environment": "local", "dictation_mode": ")" + mode.toStdString() + R"("})");
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"held words", nullptr}};
        startPill();
        QVERIFY(fakes->hotkeys->press(mod::control, vk::space));
        QCOMPARE(pill->phase(), Phase::starting);
        for (int i = 0; i < 10; ++i) fakes->recorder->deliver(loudAudio(100));
        if (heldMs) QTest::qWait(heldMs);
        const QString release = orvane::tr().pillReleaseToFinish("Ctrl+Space");
        QCOMPARE(pill->viewState().notice, hint ? release : QString());
        QVERIFY(fakes->hotkeys->release(mod::control, vk::space));
        if (!releaseStops) {
            QTest::qWait(50);
            QCOMPARE(pill->phase(), Phase::recording);
            QVERIFY(fakes->hotkeys->press(mod::control, vk::space));
            fakes->hotkeys->release(mod::control, vk::space);
        }
        QTRY_COMPARE(pill->phase(), Phase::done);
        QVERIFY(pill->lastText() && pill->lastText()->contains("held words", Qt::CaseInsensitive));
        QCOMPARE(speech.received, std::vector<std::size_t>{32000});
    }

    // Escape is claimed while a dictation starts or records, cancels it from there, and is
    // released at once after; a program that holds Escape does not stop the dictation.
    void escapeCancels() {
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"kept out", nullptr}, {"second", nullptr}};
        startPill();
        const auto claimed = [&] { return fakes->hotkeys->isRegistered(0, vk::escape); };
        QVERIFY(!claimed());
        test::await(pill->toggle());
        QVERIFY(claimed());
        fakes->recorder->deliver(loudAudio(1500));
        QVERIFY(fakes->hotkeys->press(0, vk::escape));
        QTRY_COMPARE(pill->phase(), Phase::idle);
        QVERIFY(!claimed());
        QVERIFY(fakes->clipboard->written.empty());
        QVERIFY(!fakes->recorder->isRecording());

        // Stopped the ordinary way: released as soon as processing begins.
        test::await(pill->toggle());
        fakes->recorder->deliver(loudAudio(1000));
        detach(pill->toggle());
        QCOMPARE(pill->phase(), Phase::processing);
        QVERIFY(!claimed());
        QTRY_COMPARE(pill->phase(), Phase::done);

        fakes->hotkeys->taken.insert({0, vk::escape});
        dictate(1000);
        QTRY_COMPARE(pill->phase(), Phase::done);
        QVERIFY(!claimed());
    }

    // A microphone that gives only digital silence is named after 1.5 s; audio is sent only
    // once a sound comes, and a dictation that stays silent is not sent, inserted or kept.
    void silentMicrophone_data() {
        QTest::addColumn<bool>("soundComes");
        QTest::newRow("silent to the end") << false;
        QTest::newRow("sound after the silence") << true;
    }

    void silentMicrophone() {
        QFETCH(bool, soundComes);
        writeConfig(R"({"environment": "local", "microphone": "fake-default"})");
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"late words", nullptr}};
        startPill();
        const AppLocalizations& t = orvane::tr();
        test::await(pill->toggle());
        for (int i = 0; i < 14; ++i) fakes->recorder->deliver(mutedAudio(100));
        QCOMPARE(pill->viewState().notice, QString());
        fakes->recorder->deliver(mutedAudio(200));
        QCOMPARE(pill->viewState().notice, t.pillMicrophoneSilent("Fake microphone"));
        QCOMPARE(pill->phase(), Phase::recording);
        QCOMPARE(speech.added, std::size_t(0));
        if (soundComes) {
            fakes->recorder->deliver(loudAudio(1000));
            QCOMPARE(pill->viewState().notice, QString());
        }
        for (int i = 0; i < 10; ++i) fakes->recorder->deliver(mutedAudio(100));
        test::await(pill->toggle());
        if (soundComes) {
            QTRY_COMPARE(pill->phase(), Phase::done);
            // Everything, the silence before the sound included, went to the service.
            QCOMPARE(speech.received, std::vector<std::size_t>{(1600 + 1000 + 1000) * 32});
            return;
        }
        QCOMPARE(pill->phase(), Phase::error);
        QCOMPARE(pill->message(), t.msgNothingHeard("Fake microphone"));
        QCOMPARE(speech.added, std::size_t(0));
        QVERIFY(!pill->hasKept());
        QVERIFY(!KeptDictation::stored(dataFolder()));
        QVERIFY(fakes->clipboard->written.empty());
        QVERIFY(!std::filesystem::exists(dataFile("timings.csv")));
    }

    // A microphone that goes away while recording ends the dictation as a stop would: what
    // was said is inserted, and the pill says why it ended.
    void microphoneUnplugged_data() {
        QTest::addColumn<int>("spokenMs");
        QTest::newRow("after speech") << 2000;
        QTest::newRow("before any sound") << 0;
    }

    void microphoneUnplugged() {
        QFETCH(int, spokenMs);
        signIn();
        fakes->focus->answer = RawFocus{false, 50004, false, std::nullopt, "mousepad"};
        speech.answers = {{"said before", nullptr}};
        startPill();
        const AppLocalizations& t = orvane::tr();
        test::await(pill->toggle());
        for (int sent = 0; sent < spokenMs; sent += 100) fakes->recorder->deliver(loudAudio(100));
        fakes->recorder->fail("the microphone stopped delivering audio");
        if (!spokenMs) {
            QTRY_COMPARE(pill->phase(), Phase::error);
            QCOMPARE(pill->message(), t.msgMicrophoneDisconnected());
            QVERIFY(fakes->clipboard->written.empty());
            return;
        }
        QTRY_COMPARE(pill->phase(), Phase::done);
        QVERIFY(pill->lastText() && pill->lastText()->contains("said before", Qt::CaseInsensitive));
        QCOMPARE(speech.received, std::vector<std::size_t>{std::size_t(spokenMs) * 32});
        QCOMPARE(pill->viewState().notice, t.msgMicrophoneDisconnectedInserted());
        QCOMPARE(pillSize(pill->viewState()), QSize(460, 28));
    }

    // Signed out, the shortcut opens the settings process instead of dictating.
    void signedOutOpensSettings() {
        startPill();
        QCOMPARE(panels.opened, 1);
        test::await(pill->toggle());
        QCOMPARE(pill->phase(), Phase::idle);
        QCOMPARE(panels.opened, 2);
    }
};

QTEST_MAIN(TestDictationController)
#include "tst_dictation_controller.moc"
