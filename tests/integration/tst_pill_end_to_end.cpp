// The real program on the headless desktop against the local stand-in cloud: the shortcut
// pressed with xdotool, speech played into the virtual microphone, text arriving in real
// applications; failures of the network and of the account on the way.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

#include "l10n/l10n.h"
#include "platform/key_event.h"
#include "platform/x11/x11_hotkey_service.h"
#include "support/desktop.h"
#include "support/local_cloud.h"
#include "support/pill_process.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;
using Json = test::LocalCloud::Json;

namespace {

using orvane::test::readFile;

// No recogniser runs here: the stand-in answers with a description of the audio it got.
constexpr const char* described = "dictation of";

}  // namespace

class TestPillEndToEnd : public QObject {
    Q_OBJECT
public:
    explicit TestPillEndToEnd(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;
    std::unique_ptr<test::LocalCloud> m_cloud;
    std::unique_ptr<test::PillProcess> m_pill;
    std::vector<QProcess*> m_targets;
    QString m_speech;
    QString m_memoStart, m_memoEnd;  // a longer dictation: over 15 s, then a few seconds more
    int m_serial = 0;
    QByteArray m_mousepadSeen;  // what the last wait for mousepad read

    QProcess* launchTarget(const QString& program, const QStringList& args) {
        m_targets.push_back(m_desktop.launch(program, args));
        return m_targets.back();
    }

    void speak() { m_desktop.run("paplay", {"-d", "mic_in", m_speech}); }

    // Shortcut, speech, shortcut.
    void dictate(int utterances = 1) {
        m_pill->press("ctrl+space");
        QTest::qWait(300);
        for (int i = 0; i < utterances; ++i) speak();
        m_pill->press("ctrl+space");
    }

    unsigned long openMousepad() {
        QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        launchTarget("mousepad", {"--disable-server"});
        return m_desktop.waitForWindow("Mousepad");
    }

    // The editor's whole text, read back through the clipboard.
    QByteArray mousepadText(unsigned long window) {
        m_desktop.focusWindow(window);
        m_pill->press("ctrl+a");
        m_pill->press("ctrl+c");
        return m_desktop.run("xclip", {"-o", "-selection", "clipboard"}).trimmed();
    }

    bool mousepadShowsDictation(unsigned long window, std::chrono::milliseconds wait = 20s) {
        return test::waitUntil([&] { return (m_mousepadSeen = mousepadText(window)).contains(described); }, wait);
    }

    // What a failed wait for mousepad saw: its text, the window with the focus, the pill's
    // journal and timings.
    QString mousepadReport(unsigned long window) {
        const QString focus = m_desktop.run("xdotool", {"getwindowfocus"}).trimmed();
        const QString name = m_desktop.run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed();
        return QString("mousepad held \"%1\"; the focus on window %2 \"%3\", mousepad's is %4\n%5")
            .arg(QString::fromUtf8(m_mousepadSeen), focus, name)
            .arg(window)
            .arg(m_pill->journalAndTimings());
    }

    // The pill started, idle, its settings window closed by the user, `target` in front.
    bool readyToDictate(unsigned long target) {
        if (!m_pill->start()) return false;
        m_pill->closeSettings();
        return m_desktop.focusWindow(target);
    }

    // Acts on the settings window through the accessibility tree, as assistive technology
    // would: "focus" or "press" the element named `name` of the role `role`.
    bool accessible(const QString& command, const QString& name, const QString& role) {
        return m_desktop.accessible("orvane_desktop", command, name, role);
    }

    void type(const QString& text) { m_desktop.run("xdotool", {"type", "--delay", "20", text}); }

    // Signs in through the sign-in view shown in the window `window`.
    bool signInThroughTheWindow(unsigned long window, const QString& email, const QString& password) {
        const AppLocalizations& en = lookupAppLocalizations("en");
        if (!m_desktop.focusWindow(window) || !accessible("focus", en.emailHint(), "text")) return false;
        type(email);
        if (!accessible("focus", en.passwordHint(), "password text")) return false;
        type(password);
        m_pill->press("Return");  // signs in, in the password field of the sign-in mode
        return true;
    }

    // The audio bytes of every live transcription the stand-in received.
    std::vector<long long> speechUploads() {
        std::vector<long long> sizes;
        for (const Json& r : m_cloud->requests("/v1/transcribe/live"))
            sizes.push_back(r.value("size", Json(0)).get<long long>());
        return sizes;
    }

private slots:
    void initTestCase() {
        m_speech = m_desktop.stateDir() + "/speech.wav";
        QProcess::execute("espeak-ng", {"-w", m_speech, "hello from the pill"});
        QVERIFY(QFile::exists(m_speech));
        m_memoStart = m_desktop.stateDir() + "/memo-start.wav";
        m_memoEnd = m_desktop.stateDir() + "/memo-end.wav";
        QProcess::execute("espeak-ng", {"-w", m_memoStart,
                                        "The memo concerns the lease of the office on the third floor. The tenant "
                                        "asks for a longer notice period and a lower deposit. We agree to the notice "
                                        "period but not to the deposit, and we propose a meeting next week to settle "
                                        "the rest of the terms. The landlord has signed the first two pages."});
        QProcess::execute("espeak-ng", {"-w", m_memoEnd,
                                        "Please send the draft to the client before Friday, with "
                                        "a copy to the accounts department."});
        QVERIFY(QFile::exists(m_memoStart) && QFile::exists(m_memoEnd));
    }

    void init() {
        m_cloud = std::make_unique<test::LocalCloud>();
        m_pill = std::make_unique<test::PillProcess>(m_desktop);
        m_pill->writeConfig(R"({"environment": "local", "ui_language": "en"})");
    }

    void cleanup() {
        m_pill.reset();
        for (QProcess* p : m_targets) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
        }
        m_targets.clear();
        m_cloud.reset();
    }

    // Typed into xterm.
    void dictateIntoXterm() {
        m_pill->writeConfig(R"({"environment": "local", "insert_mode": "type", "ui_language": "en"})");
        const QString out = m_desktop.stateDir() + QString("/xterm-%1.txt").arg(++m_serial);
        const QString title = QString("xterm-e2e-%1").arg(m_serial);
        // Not canonical: cat passes on what is typed without waiting for a line end.
        launchTarget("xterm", {"-u8", "-title", title, "-e", "sh", "-c", "stty -echo -icanon; cat > " + out});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        dictate();
        QVERIFY2(test::waitUntil([&] { return readFile(out).contains(described); }, 30s),
                 qPrintable(readFile(out) + m_pill->journalAndTimings()));
        QCOMPARE(m_pill->waitForTimings(1, 5s).size(), 1);
    }

    // Pasted into the GTK editor.
    void dictateIntoMousepad() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        dictate();
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
    }

    // A button in front: the text waits; paste-last puts it into the field clicked later.
    void readyThenPasteLast() {
        const QString out = m_desktop.stateDir() + QString("/target-%1.txt").arg(++m_serial);
        const QString title = QString("target-e2e-%1").arg(m_serial);
        launchTarget(ORVANE_QT_TARGET, {"--title", title, "--out", out, "--focus", "button"});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        dictate();
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QTest::qWait(500);
        QVERIFY(readFile(out).isEmpty());
        // Into the text area, then paste-last.
        m_desktop.run("xdotool", {"mousemove", "--window", QString::number(target), "60", "60", "click", "1"});
        m_pill->press("ctrl+alt+x");
        QVERIFY2(test::waitUntil([&] { return readFile(out).contains(described); }, 10s), qPrintable(readFile(out)));
    }

    // A window that drops the keys it is sent while its text stays readable: the pill does not
    // say "Inserted" but that the text may not have arrived, with Copy and paste-last, and
    // the journal says why.
    void droppedKeysAreNotCalledInserted() {
        const QString out = m_desktop.stateDir() + QString("/target-%1.txt").arg(++m_serial);
        const QString title = QString("target-e2e-%1").arg(m_serial);
        launchTarget(ORVANE_QT_TARGET, {"--title", title, "--out", out, "--discard-keys"});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        dictate();
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(test::waitUntil([&] { return m_pill->journalAndTimings().contains("INSERTION NON CONFIRMÉE"); }, 10s),
                 qPrintable(m_pill->journalAndTimings()));
        const AppLocalizations& en = lookupAppLocalizations("en");
        QVERIFY(accessible("find", en.pillMayNotHaveArrived("Ctrl+Alt+X"), {}));
        QVERIFY(accessible("find", en.pillCopy(), {}));
        QVERIFY(readFile(out).isEmpty());
    }

    // The empty desktop clicked, so that no window has the keyboard focus: the dictation is
    // neither pasted nor typed, the pill offers it with Copy, and paste-last puts it into the
    // editor clicked afterwards, after what was typed there before.
    void noWindowFocusedThenPasteLast_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("paste") << "paste";
        QTest::newRow("type") << "type";
    }
    void noWindowFocusedThenPasteLast() {
        QFETCH(QString, mode);
        m_pill->writeConfig(
            QString(R"({"environment": "local", "ui_language": "en", "insert_mode": "%1"})").arg(mode).toUtf8());
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        type("before ");
        // A corner that neither the editor nor the pill covers.
        m_desktop.run("xdotool", {"mousemove", "1900", "20", "click", "1"});
        QVERIFY(test::waitUntil([&] {
            return m_desktop.run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).trimmed().endsWith("# 0x0");
        }));
        dictate();
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY(accessible("find", lookupAppLocalizations("en").pillCopy(), {}));
        QVERIFY(m_desktop.focusWindow(target));
        m_pill->press("ctrl+alt+x");
        QVERIFY2(test::waitUntil([&] { return mousepadText(target).startsWith("before Local dictation of"); }, 10s),
                 qPrintable(mousepadText(target)));
    }

    // The network goes during a 20-second dictation, after its first segment was transcribed,
    // while the user goes on speaking: the pill says so and records on; the stop keeps the
    // dictation; once the network is back the rest is transcribed in the background, nothing
    // is inserted until the shortcut, which inserts the whole speech, no part of it twice.
    void networkLostWhileSpeaking() {
        const AppLocalizations& en = lookupAppLocalizations("en");
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        const auto transcribed = [&] {
            const Json kept = Json::parse(readFile(m_pill->dataFile("kept.json")).toStdString(), nullptr, false);
            return kept.is_object() ? kept.value("bytes", 0LL) : 0LL;
        };
        m_pill->press("ctrl+space");
        QTest::qWait(300);
        m_desktop.run("paplay", {"-d", "mic_in", m_memoStart});
        QTest::qWait(1000);  // a pause: the first segment ends here
        QProcess* rest = m_desktop.launch("paplay", {"-d", "mic_in", m_memoEnd});
        QVERIFY2(test::waitUntil([&] { return transcribed() > 0; }, 5s), qPrintable(m_pill->journalAndTimings()));
        // Refused and broken until a few seconds after the stop.
        m_cloud->refuseConnections(9000, true);
        QElapsedTimer cut;
        cut.start();
        QVERIFY2(accessible("find", en.pillOfflineStillRecording(), {}), qPrintable(m_pill->journalAndTimings()));
        QVERIFY(rest->waitForFinished(15000));
        QTest::qWait(300);
        m_pill->press("ctrl+space");
        QVERIFY2(accessible("find", en.msgKeptUntilOnline(), {}), qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(cut.elapsed() < 9000, qPrintable(QString::number(cut.elapsed())));
        const qint64 recorded = QFileInfo(m_pill->dataFile("kept.pcm")).size();
        QVERIFY2(recorded > 20 * 32000, qPrintable(QString::number(recorded)));
        QTest::qWait(int(std::max<qint64>(0, 9000 - cut.elapsed())));
        // Back: the watchdog notices within one round, the rest goes out at once.
        QVERIFY2(accessible("find", en.msgDictationReady("Ctrl+Space"), {}), qPrintable(m_pill->journalAndTimings()));
        QVERIFY(!mousepadText(target).contains(described));
        m_pill->press("ctrl+space");
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
        // Filed once the inserter has seen the text arrive.
        QVERIFY(test::waitUntil([&] { return !QFile::exists(m_pill->dataFile("kept.pcm")); }, 5s));
        // The stand-in describes the audio it got: the segments together are the whole
        // recording, and each answered upload gave one of them.
        const QString text = QString::fromUtf8(mousepadText(target));
        double seconds = 0;
        int parts = 0;
        for (const auto& m : QRegularExpression(R"(dictation of (\d+\.\d) seconds)").globalMatch(text)) {
            seconds += m.captured(1).toDouble();
            ++parts;
        }
        QVERIFY2(parts >= 2, qPrintable(text));
        QVERIFY2(
            std::abs(seconds - double(recorded) / 32000.0) <= 0.06 * parts,
            qPrintable(QString("%1 s described, %2 s recorded: %3").arg(seconds).arg(recorded / 32000.0).arg(text)));
        int answered = 0;
        for (const Json& r : m_cloud->requests("/v1/transcribe/live")) answered += r.value("status", 0) == 200;
        QCOMPARE(answered, parts);
        qInfo("%d parts, %.1f s described, %.2f s recorded, cut for 9 s", parts, seconds, recorded / 32000.0);
    }

    // The speech service accepts the audio and never answers: after 70 s the dictation is
    // kept as after a network failure; the retry, on fresh connections, delivers it.
    void stalledServiceKeepsTheDictation() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        m_cloud->fault(Json{{"path", "/v1/transcribe/live"}, {"times", 1}, {"delayMs", 600000}});
        dictate(2);
        QElapsedTimer waited;
        waited.start();
        QVERIFY2(test::waitUntil([&] { return readFile(m_pill->dataFile("journal.txt")).contains("ERREUR"); }, 90s),
                 qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(waited.elapsed() > 60000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(test::waitUntil([&] { return QFile::exists(m_pill->dataFile("kept.pcm")); }, 5s),
                 qPrintable(m_pill->journalAndTimings()));
        m_desktop.focusWindow(target);
        m_pill->press("ctrl+space");
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
    }

    // A kept dictation outlives the program.
    void keptAcrossRestart() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        m_cloud->fault(Json{{"path", "/v1/transcribe/live"}, {"status", 503}, {"body", "{}"}});
        dictate(2);
        // The audio is on disk from the first second on; kept, it is once the failure is known.
        QVERIFY2(test::waitUntil([&] { return readFile(m_pill->dataFile("journal.txt")).contains("ERREUR"); }, 20s),
                 qPrintable(m_pill->journalAndTimings()));
        QVERIFY(test::waitUntil([&] { return QFile::exists(m_pill->dataFile("kept.json")); }, 5s));
        m_pill->stopAll();
        m_cloud->clearFaults();
        QVERIFY(readyToDictate(target));
        m_pill->press("ctrl+space");
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
        QVERIFY(!QFile::exists(m_pill->dataFile("kept.json")));
    }

    // Text that goes in while the shortcut's key is still down loses nothing: the retry of a
    // kept dictation right after a restart, paste-last, and a stop, each rolled as a fast
    // typist does (the modifiers let go after 60 ms, the key 80 ms after them).
    void heldShortcutLosesNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("type") << "type";
        QTest::newRow("paste") << "paste";
    }
    void heldShortcutLosesNothing() {
        QFETCH(QString, mode);
        m_pill->writeConfig(
            QString(R"({"environment": "local", "insert_mode": "%1", "ui_language": "en"})").arg(mode).toUtf8());
        const QString out = m_desktop.stateDir() + QString("/target-%1.txt").arg(++m_serial);
        const QString title = QString("target-e2e-%1").arg(m_serial);
        launchTarget(ORVANE_QT_TARGET, {"--title", title, "--out", out});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        m_cloud->fault(Json{{"path", "/v1/transcribe/live"}, {"status", 503}, {"body", "{}"}});
        dictate();
        QVERIFY2(test::waitUntil([&] { return QFile::exists(m_pill->dataFile("kept.json")); }, 20s),
                 qPrintable(m_pill->journalAndTimings()));
        m_pill->stopAll();
        m_cloud->clearFaults();
        QVERIFY(readyToDictate(target));
        // The stand-in's texts, whole, one after the other.
        const QRegularExpression whole(R"(^(\s*Local dictation of \d+\.\d seconds\.)+\s*$)");
        const auto arrived = [&](int count) {
            return test::waitUntil(
                [&] {
                    const QString text = readFile(out);
                    return text.count(described) == count && text.trimmed().endsWith("seconds.");
                },
                30s);
        };
        m_pill->pressRolled("ctrl+space", 60, 80);
        QVERIFY2(arrived(1), qPrintable(readFile(out) + m_pill->journalAndTimings()));
        QVERIFY2(whole.match(readFile(out)).hasMatch(), qPrintable(readFile(out)));

        m_pill->pressRolled("ctrl+alt+x", 60, 80);
        QVERIFY2(arrived(2), qPrintable(readFile(out)));
        QVERIFY2(whole.match(readFile(out)).hasMatch(), qPrintable(readFile(out)));

        m_pill->press("ctrl+space");
        QTest::qWait(300);
        speak();
        m_pill->pressRolled("ctrl+space", 60, 80);
        QVERIFY2(arrived(3), qPrintable(readFile(out) + m_pill->journalAndTimings()));
        QVERIFY2(whole.match(readFile(out)).hasMatch(), qPrintable(readFile(out)));
    }

    // The program killed (SIGKILL) while recording: the audio it had written is offered at the
    // next start, the shortcut inserts it, and the account holds the dictation once.
    void killedWhileRecording() {
        const auto target = openMousepad();
        QVERIFY(target);
        QProcess* pill = m_pill->start();
        QVERIFY(pill);
        m_pill->closeSettings();
        QVERIFY(m_desktop.focusWindow(target));
        m_pill->press("ctrl+space");
        QTest::qWait(300);
        speak();
        QTest::qWait(1000);  // the utterance has reached the program, which still records
        QVERIFY(QFile::exists(m_pill->dataFile("kept.pcm")));
        ::kill(pid_t(pill->processId()), SIGKILL);
        QVERIFY(pill->waitForFinished(5000));

        QVERIFY(readyToDictate(target));
        m_pill->press("ctrl+space");
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
        QVERIFY(!QFile::exists(m_pill->dataFile("kept.pcm")));
        const auto path = m_cloud->functionPath("desktopSave");
        QVERIFY(test::waitUntil([&] { return m_cloud->requests(path).size() == 1; }, 10s));
        QVERIFY(test::waitUntil([&] { return QDir(m_pill->dataFile("outbox")).isEmpty(); }, 10s));
    }

    // A 401 from the backend signs the user out; the shortcut then opens the settings window.
    void unauthorisedSignsOut() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        QVERIFY(QFile::exists(m_pill->dataFile("session.json")));
        m_cloud->fault(Json{{"path", m_cloud->functionPath("desktopFormat")},
                            {"status", 401},
                            {"body", R"({"error": {"status": "UNAUTHENTICATED", "message": "expired"}})"}});
        dictate();
        QVERIFY2(test::waitUntil([&] { return !QFile::exists(m_pill->dataFile("session.json")); }, 20s),
                 qPrintable(m_pill->journalAndTimings()));
        m_pill->press("ctrl+space");
        QVERIFY(m_desktop.waitForWindow(test::PillProcess::settingsTitle, 10000));
    }

    // A new shortcut saved by the settings process works within 3 s.
    void followsConfigurationChange() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        QTest::qWait(1100);  // a modification time of its own
        m_pill->writeConfig(R"({"environment": "local", "ui_language": "en", "hotkey": "ctrl+alt+d"})");
        QTest::qWait(3300);  // 3 s, and the few milliseconds of the key presses' way
        m_pill->press("ctrl+alt+d");
        speak();
        m_pill->press("ctrl+alt+d");
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
    }

    // Another program holds the shortcut: the pill stays up but does not reach idle.
    void shortcutHeldByAnotherClient() {
        X11HotkeyService other;
        QVERIFY(other.registerHotkey(mod::control, ' ', [] {}));
        QVERIFY(!m_pill->start());
        QCOMPARE(m_pill->windowCount(test::PillProcess::pillTitle), 1);
        other.unregisterAll();
    }

    // A misheard word selected in another program, the correction shortcut, the right
    // spelling typed in the correction window: the word is replaced and taught.
    void correctionOfASelectedWord() {
        const QString out = m_desktop.stateDir() + QString("/target-%1.txt").arg(++m_serial);
        const QString title = QString("target-e2e-%1").arg(m_serial);
        launchTarget(ORVANE_QT_TARGET, {"--title", title, "--out", out});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        // The local user is signed up as the pill starts; its user document, where the
        // lexicon lives, is set up at once (the backend takes about a second).
        m_cloud->script("signup.setupDelayMs", 0);
        QVERIFY(readyToDictate(target));
        m_desktop.run("xdotool", {"type", "--delay", "20", "the helo"});
        QVERIFY(test::waitUntil([&] { return readFile(out) == "the helo"; }));
        m_pill->press("ctrl+shift+Left");
        m_pill->press("ctrl+alt+l");
        const auto correction = m_desktop.waitForWindow("correction$", 15000);
        QVERIFY2(correction, qPrintable(m_pill->journalAndTimings()));
        m_desktop.focusWindow(correction);
        m_desktop.run("xdotool", {"type", "--delay", "20", "hello"});
        m_pill->press("Return");
        QVERIFY2(test::waitUntil([&] { return readFile(out) == "the hello"; }, 15s),
                 qPrintable(readFile(out) + "\n" + m_pill->journalAndTimings() +
                            "correction windows: " + QString::number(m_pill->windowCount("correction$")) +
                            ", in front: " + m_desktop.run("xdotool", {"getactivewindow", "getwindowname"})));
        QVERIFY(m_pill->journalAndTimings().contains("CORRECTION : sélection de 4 caractère(s)"));
        bool taught = false;
        for (const Json& r : m_cloud->requests())
            taught =
                taught || (r.value("method", "") == "PATCH" && r.value("body", "").find("hello") != std::string::npos);
        QVERIFY(taught);
    }

    // A newcomer creates an account in the settings window the pill opens, by keyboard and
    // through the accessibility tree; the running pill takes the new session up within 3 s
    // and the next dictation lands.
    void signUpThroughTheWindow() {
        const AppLocalizations& en = lookupAppLocalizations("en");
        m_pill->setLocalUser({});
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(m_pill->start());
        const auto settings = m_desktop.waitForWindow(test::PillProcess::settingsTitle);
        QVERIFY(m_desktop.focusWindow(settings));
        QVERIFY(accessible("focus", en.emailHint(), "text"));
        // From the e-mail field: password, its eye button, main button, then the links' text,
        // its first link ("Create an account") marked as it is reached.
        m_desktop.run("xdotool", {"key", "Tab", "Tab", "Tab", "Tab", "Return"});
        QVERIFY(accessible("focus", en.confirmPasswordHint(), "password text"));
        QVERIFY(accessible("focus", en.emailHint(), "text"));
        type("newcomer@orvane.test");
        QVERIFY(accessible("focus", en.passwordHint(), "password text"));
        type("newcomer-secret");
        QVERIFY(accessible("focus", en.confirmPasswordHint(), "password text"));
        type("newcomer-secret");
        QVERIFY(accessible("press", en.privacyLead() + " " + en.privacyLink(), "check box"));
        QVERIFY(accessible("press", en.agreementLead() + " " + en.agreementLink(), "check box"));
        QVERIFY(accessible("press", en.createAccount(), "push button"));
        QVERIFY2(test::waitUntil([&] { return QFile::exists(m_pill->dataFile("session.json")); }, 20s),
                 qPrintable(m_pill->journalAndTimings()));
        QVERIFY(accessible("find", en.logOut(), "push button"));
        QTest::qWait(3000);
        m_pill->closeSettings();
        QVERIFY(m_desktop.focusWindow(target));
        dictate();
        QVERIFY2(mousepadShowsDictation(target, 30s), qPrintable(mousepadReport(target)));
        QVERIFY(!m_cloud->requests("/identitytoolkit.googleapis.com/v1/accounts:signUp").empty());
    }

    // The correction shortcut while signed out: its window asks to sign in first, then
    // shows the correction of the word.
    void correctWhileSignedOut() {
        const AppLocalizations& en = lookupAppLocalizations("en");
        m_pill->setLocalUser({});
        m_cloud->createUser("known@orvane.test", "known-secret");
        QVERIFY(m_pill->start());
        m_pill->closeSettings();
        QProcess* correction = m_pill->launchAgain({"--panel", "--correct", "Dupond"});
        const auto window = m_desktop.waitForWindow(" correction$", 15000);
        QVERIFY(window);
        QVERIFY(accessible("find", en.signInHeading(), "label"));
        QVERIFY(signInThroughTheWindow(window, "known@orvane.test", "known-secret"));
        QVERIFY(accessible("find", en.correctionSentence("Dupond"), "label"));
        QCOMPARE(correction->state(), QProcess::Running);
        correction->kill();
    }

    // The settings window changes the running pill: a dictation shortcut set in its dialog
    // (answered within 3 s), simulated typing, and the interface language, which the window
    // shows at once and the pill from its next state.
    void settingsChangeTheRunningPill() {
        const AppLocalizations& en = lookupAppLocalizations("en");
        const AppLocalizations& de = lookupAppLocalizations("de");
        const QString out = m_desktop.stateDir() + QString("/xterm-%1.txt").arg(++m_serial);
        const QString title = QString("xterm-settings-%1").arg(m_serial);
        launchTarget("xterm", {"-u8", "-title", title, "-e", "sh", "-c", "stty -echo -icanon; cat > " + out});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(m_pill->start());
        const auto settings = m_desktop.waitForWindow(test::PillProcess::settingsTitle);
        QVERIFY(m_desktop.focusWindow(settings));
        const auto config = [&] { return readFile(m_pill->dataFile("config.json")); };

        QVERIFY(accessible("press", en.settingsShortcut(), "push button"));
        QVERIFY(accessible("find", en.shortcutSave(), "push button"));
        m_pill->press("ctrl+alt+d");
        QVERIFY(accessible("press", en.shortcutSave(), "push button"));
        QVERIFY2(test::waitUntil([&] { return config().contains("\"ctrl+alt+d\""); }), qPrintable(config()));

        QVERIFY(accessible("press", en.settingsTextInsertion(), "push button"));
        QVERIFY(accessible("press", en.insertType(), ""));
        QVERIFY2(test::waitUntil([&] { return config().contains("\"type\""); }), qPrintable(config()));

        QVERIFY(accessible("press", en.settingsAppLanguage(), "push button"));
        QVERIFY(accessible("press", "Deutsch", ""));
        QVERIFY(accessible("find", de.settingsAppLanguage(), "push button"));
        QVERIFY(config().contains("\"ui_language\": \"de\""));

        QTest::qWait(3300);  // the pill reads config.json every 3 s
        m_pill->closeSettings();
        QVERIFY(m_desktop.focusWindow(target));
        m_pill->press("ctrl+alt+d");
        QTest::qWait(300);
        speak();
        m_pill->press("ctrl+alt+d");
        // Typed: xterm takes no paste by Ctrl+V, so the text is there only if it was typed; the
        // timings name the mode. (That every character arrives is the typing tests' concern.)
        QVERIFY2(test::waitUntil([&] { return readFile(out).contains("seconds."); }, 30s),
                 qPrintable(readFile(out) + m_pill->journalAndTimings()));
        QVERIFY(m_pill->waitForTimings(1, 5s).value(0).contains(";type;"));
        QVERIFY(accessible("find", de.pillInserted(), ""));
    }

    // A damaged configuration and session at start: the settings window still opens on the
    // sign-in view, with the defaults.
    void damagedFilesAtStart() {
        m_pill->writeConfig(R"({"environment": "local", "hotkey": )");
        QFile session(m_pill->dataFile("session.json"));
        QVERIFY(session.open(QIODevice::WriteOnly));
        session.write(QByteArray("\x00\x01{not json", 12));
        session.close();
        QProcess* panel = m_pill->launchAgain({"--panel"});
        QVERIFY(m_desktop.waitForWindow(test::PillProcess::settingsTitle, 15000));
        const std::string language = languageFor("", QLocale::system().uiLanguages());
        QVERIFY(accessible("find", lookupAppLocalizations(language).signInHeading(), "label"));
        QCOMPARE(panel->state(), QProcess::Running);
    }

    // A second start opens the settings window and leaves one pill.
    void secondStart() {
        QProcess* first = m_pill->start();
        QVERIFY(first);
        m_pill->closeSettings();
        QProcess* second = m_pill->launchAgain();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(m_desktop.waitForWindow(test::PillProcess::settingsTitle, 10000));
        QCOMPARE(m_pill->windowCount(test::PillProcess::settingsTitle), 1);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // A second "--panel" ends without a window of its own and brings the open settings
    // window forward: when minimised, and when behind another window.
    void secondPanelStart() {
        QVERIFY(m_pill->start());
        const unsigned long settings = m_desktop.waitForWindow(test::PillProcess::settingsTitle, 10000);
        QVERIFY(settings);
        const QString id = QString::number(settings);
        const auto activeWindow = [this] { return m_desktop.run("xdotool", {"getactivewindow"}).trimmed(); };
        m_desktop.run("xdotool", {"windowminimize", "--sync", id});
        QCOMPARE(m_pill->windowCount(test::PillProcess::settingsTitle), 0);
        QProcess* second = m_pill->launchAgain({"--panel"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(test::waitUntil([&] { return m_pill->windowCount(test::PillProcess::settingsTitle) == 1; }));
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), id.toUtf8(), 5000);

        QProcess* other = m_desktop.launch("xterm", {"-T", "in front"});
        const unsigned long front = m_desktop.waitForWindow("^in front$", 10000);
        QVERIFY(front && m_desktop.focusWindow(front));
        QProcess* third = m_pill->launchAgain({"--panel"});
        QVERIFY(third->waitForFinished(10000));
        QCOMPARE(third->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), id.toUtf8(), 5000);
        QCOMPARE(m_pill->windowCount(test::PillProcess::settingsTitle), 1);
        other->kill();
    }

    // The correction window opens beside the settings window at its own size, without the
    // settings window's minimum.
    void correctionWindowSize() {
        QVERIFY(m_pill->start());
        QVERIFY(m_desktop.waitForWindow(test::PillProcess::settingsTitle, 10000));
        QProcess* correction = m_pill->launchAgain({"--panel", "--correct", "Dupond"});
        const unsigned long window = m_desktop.waitForWindow(" correction$", 10000);
        QVERIFY(window);
        const QByteArray geometry = m_desktop.run("xdotool", {"getwindowgeometry", QString::number(window)});
        QVERIFY2(geometry.contains("Geometry: 440x400"), geometry.constData());
        correction->kill();
    }

    // Hold to talk and its mix with toggling: the shortcut held while speaking, or tapped
    // before and after; the text lands either way.
    void shortcutModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("held");
        QTest::newRow("hold") << "hold" << true;
        QTest::newRow("both, held") << "both" << true;
        QTest::newRow("both, tapped") << "both" << false;
    }
    void shortcutModes() {
        QFETCH(QString, mode);
        QFETCH(bool, held);
        m_pill->writeConfig(
            QString(R"({"environment": "local", "dictation_mode": "%1", "ui_language": "en"})").arg(mode).toUtf8());
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        if (held) {
            m_desktop.run("xdotool", {"keydown", "ctrl+space"});
            QTest::qWait(300);
            speak();
            m_desktop.run("xdotool", {"keyup", "space", "keyup", "ctrl"});
        } else {
            dictate();
        }
        QVERIFY2(m_pill->waitForTimings(1, 30s).size() == 1, qPrintable(m_pill->journalAndTimings()));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
    }

    // Escape cancels a recording from the editor in front: nothing is inserted, and Escape
    // is free for the editor again as soon as the dictation has ended.
    void escapeCancelsFromAnyApplication() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        X11HotkeyService other;
        QVERIFY(other.isFree(0, vk::escape));
        m_pill->press("ctrl+space");
        QTest::qWait(300);
        QVERIFY(!other.isFree(0, vk::escape));
        speak();
        m_pill->press("Escape");
        QVERIFY(test::waitUntil([&] { return readFile(m_pill->dataFile("journal.txt")).contains("ANNULÉE"); }, 10s));
        QVERIFY(test::waitUntil([&] { return other.isFree(0, vk::escape); }, 5s));
        QTest::qWait(500);
        QVERIFY(m_pill->waitForTimings(1, 0s).isEmpty());
        QVERIFY(!mousepadText(target).contains(described));
    }

    // The virtual microphone with nothing played into it gives digital silence: it is named
    // while recording, and the silent dictation is neither sent nor inserted.
    void silentMicrophone() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        m_pill->press("ctrl+space");
        QVERIFY2(test::waitUntil([&] { return readFile(m_pill->dataFile("journal.txt")).contains("MICRO SILENCIEUX"); },
                                 10s),
                 qPrintable(m_pill->journalAndTimings()));
        m_pill->press("ctrl+space");
        QVERIFY(
            test::waitUntil([&] { return readFile(m_pill->dataFile("journal.txt")).contains("RIEN ENTENDU"); }, 10s));
        QVERIFY(m_pill->waitForTimings(1, 500ms).isEmpty());
        // The parts before the audio at most, no audio: 100 ms of it would be 3,200 bytes.
        for (long long size : speechUploads()) QVERIFY2(size < 1000, qPrintable(QString::number(size)));
        QVERIFY(!mousepadText(target).contains(described));
    }

    // The microphone removed from the sound server mid-dictation: what was said before is
    // inserted, and the pill tells why the dictation ended.
    void microphoneUnplugged() {
        const auto target = openMousepad();
        QVERIFY(target);
        QVERIFY(readyToDictate(target));
        const auto remap = [&] {
            for (const QByteArray& line : m_desktop.run("pactl", {"list", "short", "modules"}).split('\n'))
                if (line.contains("module-remap-source")) return QString::fromUtf8(line.split('\t').value(0));
            return QString();
        };
        const QString module = remap();
        QVERIFY(!module.isEmpty());
        m_pill->press("ctrl+space");
        QTest::qWait(300);
        speak();
        m_desktop.run("pactl", {"unload-module", module});
        const bool ended = m_pill->waitForTimings(1, 30s).size() == 1;
        // Back for the tests that follow.
        m_desktop.run("pactl", {"load-module", "module-remap-source", "source_name=mic", "master=mic_in.monitor",
                                "source_properties=device.description=Virtual_microphone"});
        m_desktop.run("pactl", {"set-default-source", "mic"});
        QVERIFY2(ended, qPrintable(m_pill->journalAndTimings()));
        QVERIFY(readFile(m_pill->dataFile("journal.txt")).contains("MICRO DÉBRANCHÉ"));
        QVERIFY2(mousepadShowsDictation(target), qPrintable(mousepadReport(target)));
    }

    // Three short dictations, nothing inserted or filed.
    void selfTest() {
        m_pill->start({"--selftest"});
        const QStringList lines = m_pill->waitForTimings(3, 40s);
        QVERIFY2(lines.size() == 3, qPrintable(m_pill->journalAndTimings()));
        for (const QString& line : lines) QCOMPARE(line.split(';').value(11), QString());
        QVERIFY(QDir(m_pill->dataFile("outbox")).isEmpty());
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestPillEndToEnd)
#include "tst_pill_end_to_end.moc"
