// The real program on the headless desktop against the local stand-in cloud: the shortcut
// pressed with xdotool, speech played into the virtual microphone, text arriving in real
// applications.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include "support/desktop.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString program = QStringLiteral(ORVANE_BINARY_DIR "/runner/orvane_desktop");
const QString settingsTitle = QStringLiteral("^orvane$");  // the pill is "orvane dictation"

}  // namespace

class TestPillEndToEnd : public QObject {
    Q_OBJECT
public:
    explicit TestPillEndToEnd(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;
    std::unique_ptr<test::LocalCloud> m_cloud;
    std::unique_ptr<QTemporaryDir> m_appData;
    std::vector<QPointer<QProcess>> m_started;
    QString m_speech;
    int m_serial = 0;

    QString dataFolder() const { return m_appData->path() + "/orvane_desktop"; }

    void writeConfig(const QByteArray& json) {
        QDir().mkpath(dataFolder());
        QFile f(dataFolder() + "/config.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

    // What the pill needs besides the desktop: its data folder, the stand-in's addresses
    // (the fixture put them in this process's environment) and a local user.
    QProcessEnvironment pillEnvironment() const {
        QProcessEnvironment env;
        const QProcessEnvironment here = QProcessEnvironment::systemEnvironment();
        for (const QString& key : here.keys())
            if (key.startsWith("ORVANE_") || key.startsWith("FIREBASE_") || key == "FIRESTORE_EMULATOR_HOST")
                env.insert(key, here.value(key));
        env.insert("APPDATA", m_appData->path());
        env.insert("ORVANE_LOCAL_USER", "e2e@orvane.test:e2e-secret");
        return env;
    }

    int windowCount(const QString& name) {
        const QByteArray out = m_desktop.run("xdotool", {"search", "--onlyvisible", "--name", name}).trimmed();
        return out.isEmpty() ? 0 : int(out.split('\n').size());
    }

    QProcess* launch(const QString& path, const QStringList& args, const QProcessEnvironment& env = {}) {
        QProcess* p = m_desktop.launch(path, args, env);
        m_started.emplace_back(p);
        return p;
    }

    // Starts the pill and waits until it is idle: it opens the settings window then.
    QProcess* startPill(const QStringList& args = {}) {
        QProcess* pill = launch(program, args, pillEnvironment());
        if (!args.contains("--selftest") && !m_desktop.waitForWindow(settingsTitle, 20000)) return nullptr;
        return pill;
    }

    // The settings process is started by the pill, not by the test: found by its window.
    void closeSettingsProcesses() {
        const QByteArray out = m_desktop.run("xdotool", {"search", "--name", settingsTitle}).trimmed();
        for (const QByteArray& window : out.split('\n')) {
            if (window.isEmpty()) continue;
            const QByteArray pid = m_desktop.run("xdotool", {"getwindowpid", QString::fromLatin1(window)}).trimmed();
            if (!pid.isEmpty()) QProcess::execute("kill", {QString::fromLatin1(pid)});
        }
        test::waitUntil([&] { return windowCount(settingsTitle) == 0; }, 5s);
    }

    void press(const QString& keys) { m_desktop.run("xdotool", {"key", keys}); }
    void speak() { m_desktop.run("paplay", {"-d", "mic_in", m_speech}); }

    QString diagnostics() { return readFile(dataFolder() + "/journal.txt") + readFile(dataFolder() + "/timings.csv"); }

private slots:
    void initTestCase() {
        m_speech = m_desktop.stateDir() + "/speech.wav";
        QProcess::execute("espeak-ng", {"-w", m_speech, "hello from the pill"});
        QVERIFY(QFile::exists(m_speech));
    }

    void init() {
        m_cloud = std::make_unique<test::LocalCloud>();
        m_appData = std::make_unique<QTemporaryDir>();
    }

    void cleanup() {
        for (const QPointer<QProcess>& p : m_started) {
            if (!p || p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
        }
        m_started.clear();
        closeSettingsProcesses();
        m_cloud.reset();
        m_appData.reset();
    }

    // Shortcut, speech, shortcut: the text is typed into xterm.
    void dictateIntoXterm() {
        writeConfig(R"({"environment": "local", "insert_mode": "type", "ui_language": "en"})");
        const QString out = m_desktop.stateDir() + QString("/xterm-%1.txt").arg(++m_serial);
        const QString title = QString("xterm-e2e-%1").arg(m_serial);
        // Not canonical: cat passes on what is typed without waiting for a line end.
        launch("xterm", {"-u8", "-title", title, "-e", "sh", "-c", "stty -echo -icanon; cat > " + out});
        const auto target = m_desktop.waitForWindow("^" + title + "$");
        QVERIFY(target);
        QVERIFY(startPill());
        closeSettingsProcesses();  // as the user would, before dictating
        QVERIFY(m_desktop.focusWindow(target));
        press("ctrl+space");
        QTest::qWait(300);
        speak();
        press("ctrl+space");
        // No recogniser runs here: the stand-in describes the audio it received.
        QVERIFY2(test::waitUntil([&] { return readFile(out).contains("dictation of"); }, 30s),
                 qPrintable(readFile(out) + diagnostics()));
        QVERIFY(test::waitUntil([&] { return readFile(dataFolder() + "/timings.csv").count('\n') == 1; }));
    }

    // The same into the GTK editor by pasting; the text is read back through the clipboard.
    void dictateIntoMousepad() {
        writeConfig(R"({"environment": "local", "ui_language": "en"})");
        QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        launch("mousepad", {"--disable-server"});
        const auto target = m_desktop.waitForWindow("Mousepad");
        QVERIFY(target);
        QVERIFY(startPill());
        closeSettingsProcesses();  // as the user would, before dictating
        QVERIFY(m_desktop.focusWindow(target));
        press("ctrl+space");
        QTest::qWait(300);
        speak();
        press("ctrl+space");
        QVERIFY2(test::waitUntil([&] { return readFile(dataFolder() + "/timings.csv").count('\n') == 1; }, 30s),
                 qPrintable(diagnostics()));
        QByteArray copied;
        QVERIFY2(test::waitUntil([&] {
            m_desktop.focusWindow(target);
            press("ctrl+a");
            press("ctrl+c");
            copied = m_desktop.run("xclip", {"-o", "-selection", "clipboard"}).trimmed();
            return copied.contains("dictation of");
        }, 15s), copied.constData());
    }

    // A second start opens the settings window and leaves one pill.
    void secondStart() {
        writeConfig(R"({"environment": "local"})");
        QProcess* first = startPill();
        QVERIFY(first);
        closeSettingsProcesses();
        QProcess* second = launch(program, {}, pillEnvironment());
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(m_desktop.waitForWindow(settingsTitle, 10000));
        QCOMPARE(windowCount(settingsTitle), 1);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // Three short dictations, nothing inserted or filed.
    void selfTest() {
        writeConfig(R"({"environment": "local"})");
        startPill({"--selftest"});
        QVERIFY2(test::waitUntil([&] { return readFile(dataFolder() + "/timings.csv").count('\n') == 3; }, 40s),
                 qPrintable(diagnostics()));
        for (const QString& line : readFile(dataFolder() + "/timings.csv").split('\n', Qt::SkipEmptyParts))
            QCOMPARE(line.split(';').value(11), QString());
        QVERIFY(QDir(dataFolder() + "/outbox").isEmpty());
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestPillEndToEnd)
#include "tst_pill_end_to_end.moc"
