/*
 * Starts the program again, detached for settings and watched for a correction, whose end settles
 * a promise that the signal handlers share.
 */
#include "handoff/panel_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <memory>

#include "core/errors.h"

namespace orvane {

ProcessPanelLauncher::ProcessPanelLauncher(QString program)
    : m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)) {}

ProcessPanelLauncher::~ProcessPanelLauncher() { killCorrection(); }

void ProcessPanelLauncher::openSettings() { QProcess::startDetached(m_program, {QStringLiteral("--panel")}); }

Future<void> ProcessPanelLauncher::runCorrection(const QString& text) {
    auto promise = std::make_shared<Promise<void>>();
    auto* process = new QProcess();
    m_correction = process;
    QObject::connect(process, &QProcess::finished, process, [this, process, promise](int, QProcess::ExitStatus) {
        // A later correction may have taken the pointer over, so it is cleared only while it still
        // names this process.
        if (m_correction == process) m_correction = nullptr;
        process->deleteLater();
        promise->set();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [this, process, promise](QProcess::ProcessError e) {
        // Other errors are left to the finished handler, which also runs after a crash or kill():
        // a killed correction completes the future normally.
        if (e != QProcess::FailedToStart) return;
        if (m_correction == process) m_correction = nullptr;
        process->deleteLater();
        promise->fail(StartError("the correction window could not be started"));
    });
    // Started only after both connections, since a failure to start can be signalled from within
    // start().
    process->start(m_program, {QStringLiteral("--panel"), QStringLiteral("--correct"), text});
    return promise->future();
}

void ProcessPanelLauncher::killCorrection() {
    if (m_correction) m_correction->kill();
}

}  // namespace orvane
