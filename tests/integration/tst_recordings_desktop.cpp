// A dictation made with the real pill on the headless desktop, then found again in the
// recordings list of this process (same stand-in, same account): listed with its length and
// its badge, opened and played to speakers the sound server has suspended, heard on the sound
// card under them from the press on and compared with the speech that was spoken; its text
// copied and read back from the X clipboard by another program; renamed and deleted as the
// stand-in then holds it.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "cloud/environment.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/recordings/delete_dialog.h"
#include "panel/recordings/play_button.h"
#include "panel/recordings/recording_page.h"
#include "panel/recordings/recording_row.h"
#include "panel/recordings/recordings_page.h"
#include "panel/recordings/rename_dialog.h"
#include "panel/shell/navigator.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/x11/media_backend.h"
#include "support/desktop.h"
#include "support/local_cloud.h"
#include "support/pill_process.h"
#include "support/test_support.h"
#include "ui/icon_button.h"
#include "ui/palette.h"

using namespace orvane;
using namespace std::chrono_literals;
using Json = test::LocalCloud::Json;
namespace fs = std::filesystem;

namespace {

constexpr const char* email = "e2e@orvane.test";
constexpr const char* password = "e2e-secret";

// Mono 16-bit samples and their rate.
struct Pcm {
    std::vector<std::int16_t> samples;
    int rate = 16000;
};

Pcm rawPcm(const QByteArray& bytes, int rate) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.resize(std::size_t(bytes.size() / 2));
    std::memcpy(pcm.samples.data(), bytes.constData(), pcm.samples.size() * 2);
    return pcm;
}

// A mono 16-bit WAV file of any rate, read chunk by chunk.
Pcm wavPcm(const QByteArray& wav) {
    const auto u32 = [&](qsizetype at) {
        return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 | quint32(quint8(wav[at + 2])) << 16 |
               quint32(quint8(wav[at + 3])) << 24;
    };
    int rate = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = u32(at + 4);
        if (id == "fmt ") rate = int(u32(at + 12));
        if (id == "data") return rawPcm(wav.mid(at + 8, size), rate);
        at += 8 + size + (size & 1);
    }
    return {};
}

// The loudness of each 20 ms window (root mean square), whatever the sample rate.
std::vector<double> envelope(const Pcm& pcm) {
    const std::size_t window = std::size_t(pcm.rate / 50);
    std::vector<double> out;
    for (std::size_t at = 0; window > 0 && at + window <= pcm.samples.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

// Above a tenth of the loudest window.
bool loud(const std::vector<double>& env, double v) { return v > *std::max_element(env.begin(), env.end()) * 0.1; }

// The first window above a tenth of the loudest (the size when none is).
std::size_t soundingFrom(const std::vector<double>& env) {
    return std::size_t(std::find_if(env.begin(), env.end(), [&](double v) { return loud(env, v); }) - env.begin());
}

// The windows from the first to the last one above a tenth of the loudest.
std::vector<double> sounding(const std::vector<double>& env) {
    const std::size_t from = soundingFrom(env);
    if (from == env.size()) return {};
    const auto last = std::find_if(env.rbegin(), env.rend(), [&](double v) { return loud(env, v); }).base();
    return {env.begin() + std::ptrdiff_t(from), last};
}

double correlation(const double* x, const double* y, std::size_t n) {
    const double mx = std::accumulate(x, x + n, 0.0) / double(n);
    const double my = std::accumulate(y, y + n, 0.0) / double(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// How closely `played` follows `reference`: the median correlation of half-second pieces,
// each found within 120 ms of where the previous one was. A loaded machine drops a few
// tens of milliseconds of sound here and there; piece by piece, those drops only shift
// what follows.
double similarity(const std::vector<double>& reference, const std::vector<double>& played) {
    constexpr std::size_t piece = 25;
    std::vector<double> scores;
    long offset = 0;
    for (std::size_t at = 0; at + piece <= reference.size(); at += piece) {
        double best = -1;
        long bestShift = 0;
        for (long shift = -6; shift <= 6; ++shift) {
            const long from = long(at) + offset + shift;
            if (from < 0 || std::size_t(from) + piece > played.size()) continue;
            const double r = correlation(&reference[at], &played[std::size_t(from)], piece);
            if (r > best) {
                best = r;
                bestShift = shift;
            }
        }
        offset += bestShift;
        scores.push_back(best);
    }
    if (scores.empty()) return -1;
    std::sort(scores.begin(), scores.end());
    return scores[scores.size() / 2];
}

}  // namespace

class TestRecordingsDesktop : public QObject {
    Q_OBJECT
public:
    explicit TestRecordingsDesktop(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;
    QTemporaryDir m_data;
    QString m_speech;

    // A program of the desktop run to its end while this process keeps answering (it may own
    // the clipboard the program reads).
    QByteArray runAnswering(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(m_desktop.environment());
        p.start(program, args);
        test::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10s);
        return p.readAllStandardOutput();
    }

    // A sink's state as the sound server lists it (RUNNING, IDLE, SUSPENDED).
    QByteArray sinkState(const QString& sink) {
        for (const QByteArray& line : runAnswering("pactl", {"list", "sinks", "short"}).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() > 1 && fields[1] == sink.toUtf8()) return fields.last().trimmed();
        }
        return {};
    }

    static RecordingsPage* listed(Navigator& navigator, Backend& backend) {
        auto* list = new RecordingsPage(backend);
        detach(navigator.push(list));
        test::waitUntil([&] { return list->state() != RecordingsPage::State::loading; }, 15s);
        return list;
    }

    // The colour inside the row's badge, left of its cloud.
    static QColor badge(RecordingRow& row) {
        const QImage image = row.grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(13 * ratio), int(row.height() / 2 * ratio));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        // This process's data folder, where the recording page keeps its audio.
        qputenv("APPDATA", m_data.path().toUtf8());
        // The page runs in this process: the media backend the settings process chooses.
        chooseMediaBackend();
        m_speech = m_desktop.stateDir() + "/speech.wav";
        QProcess::execute("espeak-ng", {"-w", m_speech, "hello from the pill, this is the recordings list"});
        QVERIFY(QFile::exists(m_speech));
        useLanguage("en");
    }

    void dictationFoundPlayedCopiedRenamedDeleted() {
        test::LocalCloud cloud;
        test::PillProcess pill(m_desktop);
        pill.writeConfig(R"({"environment": "local", "ui_language": "en"})");
        QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        m_desktop.launch("mousepad", {"--disable-server"});
        const unsigned long editor = m_desktop.waitForWindow("Mousepad");
        QVERIFY(editor);
        QVERIFY(pill.start());
        pill.closeSettings();
        QVERIFY(m_desktop.focusWindow(editor));

        // Dictated into the editor; the outbox then delivers it to the account.
        pill.press("ctrl+space");
        QTest::qWait(300);
        m_desktop.run("paplay", {"-d", "mic_in", m_speech});
        pill.press("ctrl+space");
        QVERIFY2(pill.waitForTimings(1, 30s).size() == 1, qPrintable(pill.journalAndTimings()));
        const auto inEditor = [&] {
            m_desktop.focusWindow(editor);
            pill.press("ctrl+a");
            pill.press("ctrl+c");
            return m_desktop.run("xclip", {"-o", "-selection", "clipboard"}).trimmed();
        };
        const QByteArray inserted = inEditor();
        QVERIFY2(inserted.contains("dictation of"), inserted.constData());

        // The same account in this process.
        Account account(Environment::named("local"), fs::path(m_data.path().toStdString()),
                        std::make_shared<FakeSecretProtector>());
        test::await(account.signIn(email, password));
        Backend backend(account);
        const std::string uid = account.uid().value();
        // Delivered: the recording and its audio are in the account.
        QVERIFY2(test::waitUntil(
                     [&] {
                         const Json held = cloud.control("GET", "/__control/recordings/" + uid);
                         return held.size() == 1 && !held[0]["firstSample"].is_null();
                     },
                     15s),
                 qPrintable(pill.journalAndTimings()));
        const std::string bucket = Environment::named("local").storageBucket();
        Navigator navigator;
        navigator.setAnimated(false);
        navigator.resize(440, 700);
        navigator.setRoot(new QWidget);
        navigator.show();

        // Listed with a grey badge while its transcription is not finished, green once it is.
        auto* list = listed(navigator, backend);
        QCOMPARE(list->rows().size(), 1u);
        const Recording first = list->rows().front()->recording();
        const std::string document = "users/" + uid + "/Recording/" + first.identifier;
        const std::string object = "recordings/" + uid + "/" + first.fileName;
        Json fields = cloud.document(document)["fields"];
        fields["transcription_status"] = {{"integerValue", "1"}};
        cloud.putDocument(document, fields);
        test::await(list->reload());
        QCOMPARE(badge(*list->rows().front()).rgb(), palette::secondaryText.rgb());
        QVERIFY(!list->rows().front()->copyButton()->isEnabled());
        fields["transcription_status"] = {{"integerValue", "3"}};
        cloud.putDocument(document, fields);
        QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return list->state() == RecordingsPage::State::list; }));
        RecordingRow* row = list->rows().front();
        QCOMPARE(badge(*row).rgb(), palette::green.rgb());
        QVERIFY(row->copyButton()->isEnabled());

        // Its length is that of the audio the pill recorded and stored.
        const std::optional<std::string> stored = cloud.object(bucket, object);
        QVERIFY(stored && stored->size() > 44);
        const Recording recording = row->recording();
        const std::int64_t audioMs = std::int64_t(stored->size() - 44) / 32;
        QVERIFY2(std::abs(recording.durationMs - audioMs) <= 20,
                 qPrintable(QString("%1 ms listed, %2 ms stored").arg(recording.durationMs).arg(audioMs)));
        QVERIFY(row->shownDetails().endsWith(" · " + RecordingsPage::duration(recording.durationMs)));
        QCOMPARE(QString::fromStdString(recording.name), QString::fromUtf8(inserted).simplified().section(' ', 0, 5));

        // Opened and played while the speakers' monitor is recorded.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(80, 20));
        auto* page = qobject_cast<RecordingPage*>(navigator.top());
        QVERIFY(page);
        QVERIFY(test::waitUntil([&] { return page->ready().has_value(); }, 10s));
        QCOMPARE(page->ready(), std::optional<bool>(true));
        QVERIFY(test::waitUntil([&] { return std::abs(page->length() - audioMs) < 100; }, 5s));
        // Played to speakers the sound server has suspended, as a desktop's does with an idle
        // output; they wake for the page. The sound card under them is what is recorded. The
        // pill keeps the output awake while the user is active: it has done its part here.
        pill.stopAll();
        QCOMPARE(runAnswering("pactl", {"load-module", "module-suspend-on-idle", "timeout=1"}).isEmpty(), false);
        QVERIFY2(test::waitUntil([&] { return sinkState("speakers") == "SUSPENDED"; }, 10s),
                 runAnswering("pactl", {"list", "sink-inputs"}).constData());
        const QString captured = m_desktop.stateDir() + "/speakers.raw";
        QProcess monitor;
        monitor.setProcessEnvironment(m_desktop.environment());
        monitor.setStandardOutputFile(captured);
        monitor.start("parec", {"-d", "sound_card.monitor", "--rate=16000", "--channels=1", "--format=s16le",
                                "--latency-msec=20", "--raw"});
        QVERIFY(monitor.waitForStarted(5000));
        QElapsedTimer sinceCapture;
        sinceCapture.start();
        QTest::qWait(300);
        QCOMPARE(sinkState("speakers"), QByteArray("SUSPENDED"));
        const qint64 clickedMs = sinceCapture.elapsed();
        QTest::mouseClick(page->playButton(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return page->playing(); }, 5s));
        // The clock runs: it shows every whole second of the audio on the way.
        QSet<QString> clocks;
        std::int64_t furthest = 0;
        QVERIFY(test::waitUntil(
            [&] {
                clocks.insert(page->clockLabel()->text().section(QStringLiteral(" / "), 0, 0));
                furthest = std::max(furthest, page->position());
                return !page->playing();
            },
            std::chrono::milliseconds(audioMs + 5000)));
        QCOMPARE(page->position(), 0);
        for (std::int64_t second = 0; second <= (audioMs - 200) / 1000; ++second)
            QVERIFY2(clocks.contains(RecordingPage::clock(second * 1000)),
                     qPrintable(QStringList(clocks.begin(), clocks.end()).join(' ')));
        QVERIFY2(furthest >= audioMs - 400, qPrintable(QString("%1 of %2 ms").arg(furthest).arg(audioMs)));
        QTest::qWait(500);
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
        QFile capture(captured);
        QVERIFY(capture.open(QIODevice::ReadOnly));
        const std::vector<double> heard = envelope(rawPcm(capture.readAll(), 16000));
        const std::vector<double> played = sounding(heard);
        // Heard soon after the press (the capture started slightly after sinceCapture did, so
        // this is if anything early): a player waiting for a waking output is late by a second.
        const qint64 onsetMs = qint64(soundingFrom(heard)) * 20 - clickedMs;
        qInfo().noquote() << QString("heard %1 ms after the press").arg(onsetMs);
        QVERIFY2(onsetMs < 1000, qPrintable(QString("heard %1 ms after the press").arg(onsetMs)));
        QFile spokenFile(m_speech);
        QVERIFY(spokenFile.open(QIODevice::ReadOnly));
        const std::vector<double> spoken = sounding(envelope(wavPcm(spokenFile.readAll())));
        const std::vector<double> recorded = sounding(envelope(wavPcm(QByteArray::fromStdString(*stored))));
        QVERIFY(!spoken.empty());
        // The sounding part as long as the speech (20 ms windows), its loudness following it.
        for (const auto& [reference, what] : {std::pair{&spoken, "spoken"}, std::pair{&recorded, "recorded"}}) {
            const QString figures = QString("%1: %2 windows, played: %3, correlation %4")
                                        .arg(what)
                                        .arg(reference->size())
                                        .arg(played.size())
                                        .arg(similarity(*reference, played), 0, 'f', 3);
            qInfo().noquote() << figures;
            // Heard whole from the first press: at most 60 ms short of it.
            QVERIFY2(long(played.size()) >= long(reference->size()) - 3 &&
                         long(played.size()) - long(reference->size()) <= std::max(8L, long(reference->size()) / 8),
                     qPrintable(figures));
            QVERIFY2(similarity(*reference, played) > 0.8, qPrintable(figures));
        }

        // Its text copied and read from the clipboard by another program.
        QVERIFY(test::waitUntil([&] { return page->textState() == RecordingPage::TextState::shown; }));
        QTest::mouseClick(page->copyTextButton(), Qt::LeftButton);
        const QByteArray copied = runAnswering("xclip", {"-o", "-selection", "clipboard"});
        QCOMPARE(QString::fromUtf8(copied), page->text());
        QCOMPARE(page->text().trimmed(), QString::fromUtf8(inserted));
        page->finish();
        QVERIFY(test::waitUntil([&] { return navigator.top() == list; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QDir(toQString(dataFolder())).entryList({"ecoute*"}, QDir::Files).isEmpty());

        // Renamed through its menu: the document holds the new name, the list shows it.
        list->rows().front()->moreButton()->menu()->findChild<QPushButton*>("rename")->click();
        auto* rename = list->findChild<RenameDialog*>();
        QVERIFY(rename);
        rename->field()->setText("  Letter to Ann ");
        rename->renameButton()->click();
        QVERIFY(test::waitUntil(
            [&] { return !list->rows().empty() && list->rows().front()->recording().name == "Letter to Ann"; }));
        QCOMPARE(cloud.document(document)["fields"]["recordingName"]["stringValue"].get<std::string>(),
                 std::string("Letter to Ann"));

        // Deleted: the document, its text and its audio are gone, the list is empty.
        list->rows().front()->moreButton()->menu()->findChild<QPushButton*>("delete")->click();
        auto* remove = list->findChild<DeleteDialog*>();
        QVERIFY(remove);
        remove->deleteButton()->click();
        QVERIFY(test::waitUntil([&] { return list->state() == RecordingsPage::State::empty; }));
        QVERIFY(cloud.document(document).is_null());
        QVERIFY(!cloud.object(bucket, object).has_value());
        QVERIFY(cloud.control("GET", "/__control/recordings/" + uid).empty());
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestRecordingsDesktop)
#include "tst_recordings_desktop.moc"
