/*
 * Brings up a desktop with a script, hands the variables the script leaves in an env file to the
 * programs started here, and finds and focuses windows by polling xdotool. One temporary folder
 * ties it together: it is passed to the script's start and stop calls, and the env file is read
 * from it. Launched programs are ended before the stack they run on.
 */
#include "support/desktop.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <stdexcept>

#include "support/test_support.h"

namespace orvane::test {

namespace {
const QString script = QStringLiteral(ORVANE_SOURCE_DIR "/scripts/desktop");
}

HeadlessDesktop::HeadlessDesktop() : m_dir(QDir::tempPath() + "/orvane-desktop-XXXXXX") {
    QProcess start;
    start.setProcessChannelMode(QProcess::ForwardedChannels);
    start.start(script, {"start", m_dir.path()});
    if (!start.waitForFinished(60000) || start.exitCode() != 0)
        throw std::runtime_error("the headless desktop did not start (scripts/desktop start)");
    QFile envFile(m_dir.path() + "/env");
    if (!envFile.open(QIODevice::ReadOnly)) throw std::runtime_error("the headless desktop wrote no environment");
    m_env = QProcessEnvironment::systemEnvironment();
    // Splits at the first '=' alone, so "A=b=c" sets A to "b=c". Lines with no '=' or with nothing
    // before it are skipped, and a variable already in the system environment is overwritten.
    for (const QByteArray& line : envFile.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0) m_env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
}

HeadlessDesktop::~HeadlessDesktop() {
    for (auto& child : m_children) {
        if (child->state() != QProcess::NotRunning) {
            child->terminate();
            // A program gets three seconds to end by itself before it is killed, so one that
            // ignores the request cannot hold up the teardown.
            if (!child->waitForFinished(3000)) {
                child->kill();
                child->waitForFinished(3000);
            }
        }
    }
    m_children.clear();
    QProcess::execute(script, {"stop", m_dir.path()});
}

void HeadlessDesktop::applyToThisProcess() const {
    for (const QString& key : m_env.keys()) qputenv(key.toUtf8(), m_env.value(key).toUtf8());
}

QProcess* HeadlessDesktop::launch(const QString& program, const QStringList& args, const QProcessEnvironment& extra) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = m_env;
    // Works on a copy: `extra` wins over the desktop's value of the same name, for this program
    // only.
    env.insert(extra);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, args);
    p->waitForStarted(10000);
    m_children.push_back(std::move(p));
    // The desktop keeps ownership. The pointer stays good as more programs are launched, since a
    // growing vector moves the unique_ptr and not the QProcess.
    return m_children.back().get();
}

QByteArray HeadlessDesktop::run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(program, args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

unsigned long HeadlessDesktop::waitForWindow(const QString& pattern, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QByteArray out = run("xdotool", {"search", "--onlyvisible", "--name", pattern}).trimmed();
        // With several matches, one id to a line, the last is taken. The trimming matters here:
        // without it the piece after the final line break would be empty and convert to 0.
        if (!out.isEmpty()) return out.split('\n').last().toULong();
        QThread::msleep(50);
    }
    return 0;
}

bool HeadlessDesktop::focusWindow(unsigned long window) {
    const QString id = QString::number(window);
    run("xdotool", {"windowactivate", "--sync", id});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        // Only the focus read back counts as success, whatever the activation reported; until it
        // matches, the focus is requested again directly, for about five seconds.
        if (run("xdotool", {"getwindowfocus"}).trimmed().toULong() == window) return true;
        run("xdotool", {"windowfocus", "--sync", id});
        QThread::msleep(50);
    }
    return false;
}

bool HeadlessDesktop::accessible(const QString& app, const QString& command, const QString& name, const QString& role,
                                 QByteArray* output) {
    QProcess driver;
    driver.setProcessEnvironment(m_env);
    driver.start("/usr/bin/python3", {ORVANE_SOURCE_DIR "/tests/support/atspi.py", app, command, name, role});
    // The driver asks every application on the bus, this one too.
    const bool done = waitUntil([&] { return driver.state() == QProcess::NotRunning; }, std::chrono::seconds(30)) &&
                      driver.exitCode() == 0;
    if (!done) qWarning() << driver.readAllStandardError();
    // Filled on failure too, with whatever the driver printed.
    if (output) *output = driver.readAllStandardOutput();
    return done;
}

}  // namespace orvane::test
