/*
 * Launches the built program through the headless desktop and drives it with xdotool.
 * launchAgain() starts each process with the environment composed here and records it in
 * m_started, which stopAll() works through and empties. The settings window may belong to a
 * process that is not in that list, so closeSettings() finds its owner by window title. What the
 * program did is read back from the files in its data folder.
 */
#include "support/pill_process.h"

#include <QDir>
#include <QFile>

#include "support/test_support.h"

namespace orvane::test {

namespace {

const QString program = QStringLiteral(ORVANE_BINARY_DIR "/runner/orvane_desktop");

}  // namespace

PillProcess::PillProcess(HeadlessDesktop& desktop) : m_desktop(desktop) {}

PillProcess::~PillProcess() { stopAll(); }

QString PillProcess::dataFolder() const { return m_appData.path() + "/orvane_desktop"; }

void PillProcess::writeConfig(const QByteArray& json) {
    QDir().mkpath(dataFolder());
    QFile f(dataFile("config.json"));
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write config.json");
    f.write(json);
}

QProcessEnvironment PillProcess::environment() const {
    QProcessEnvironment env;
    const QProcessEnvironment here = QProcessEnvironment::systemEnvironment();
    for (const QString& key : here.keys())
        if (key.startsWith("ORVANE_") || key.startsWith("FIREBASE_") || key == "FIRESTORE_EMULATOR_HOST")
            env.insert(key, here.value(key));
    env.insert("APPDATA", m_appData.path());
    if (!m_localUser.isEmpty()) env.insert("ORVANE_LOCAL_USER", m_localUser);
    return env;
}

QProcess* PillProcess::launchAgain(const QStringList& args) {
    QProcess* p = m_desktop.launch(program, args, environment());
    m_started.push_back(p);
    return p;
}

QProcess* PillProcess::start(const QStringList& args) {
    QProcess* pill = launchAgain(args);
    // On a time-out the process stays in m_started, so stopAll() still ends it.
    if (!args.contains("--selftest") && !m_desktop.waitForWindow(settingsTitle, 20000)) return nullptr;
    return pill;
}

void PillProcess::closeSettings() {
    const QByteArray out = m_desktop.run("xdotool", {"search", "--name", settingsTitle}).trimmed();
    for (const QByteArray& window : out.split('\n')) {
        // Splitting empty output gives one empty entry, which is no window id.
        if (window.isEmpty()) continue;
        const QByteArray pid = m_desktop.run("xdotool", {"getwindowpid", QString::fromLatin1(window)}).trimmed();
        if (!pid.isEmpty()) QProcess::execute("kill", {QString::fromLatin1(pid)});
    }
    waitUntil([&] { return windowCount(settingsTitle) == 0; }, std::chrono::seconds(5));
}

void PillProcess::stopAll() {
    for (QProcess* p : m_started) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
    }
    m_started.clear();
    closeSettings();
}

int PillProcess::windowCount(const QString& pattern) {
    const QByteArray out = m_desktop.run("xdotool", {"search", "--onlyvisible", "--name", pattern}).trimmed();
    return out.isEmpty() ? 0 : int(out.split('\n').size());
}

void PillProcess::press(const QString& keys) { m_desktop.run("xdotool", {"key", keys}); }

void PillProcess::pressRolled(const QString& keys, int holdMs, int keyAfterMs) {
    // For "ctrl+alt+space" with 50 and 30: all down, sleep 0.05, ctrl+alt up, sleep 0.03, space
    // up. One xdotool process runs the whole chain, so starting processes adds nothing to the
    // pauses.
    QStringList modifiers = keys.split('+');
    const QString key = modifiers.takeLast();
    QStringList chain{"keydown", keys, "sleep", QString::number(holdMs / 1000.0)};
    if (!modifiers.isEmpty()) chain << "keyup" << modifiers.join('+');
    chain << "sleep" << QString::number(keyAfterMs / 1000.0) << "keyup" << key;
    m_desktop.run("xdotool", chain);
}

QString PillProcess::journalAndTimings() const {
    return readFile(dataFile("journal.txt")) + readFile(dataFile("timings.csv"));
}

QStringList PillProcess::waitForTimings(int count, std::chrono::milliseconds wait) {
    QStringList lines;
    waitUntil(
        [&] {
            lines = readFile(dataFile("timings.csv")).split('\n', Qt::SkipEmptyParts);
            return lines.size() >= count;
        },
        wait);
    // After a time-out these are the lines of the last poll.
    return lines;
}

}  // namespace orvane::test
