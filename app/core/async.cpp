/*
 * Turns Qt's single-shot timer and child process signals into futures, each callback sharing
 * ownership of the promise it completes.
 */
#include "core/async.h"

namespace orvane {

Future<void> delay(std::chrono::milliseconds ms) {
    auto p = std::make_shared<Promise<void>>();
    QTimer::singleShot(ms, [p] { p->set(); });
    return p->future();
}

Future<ProcessResult> runProcess(const QString& program, const QStringList& args, const QByteArray& input) {
    auto p = std::make_shared<Promise<ProcessResult>>();
    auto* proc = new QProcess();
    QObject::connect(proc, &QProcess::errorOccurred, [p, proc](QProcess::ProcessError e) {
        // Only a failed start ends here: other errors, such as a crash, leave the result to
        // `finished`, which a failed start never emits.
        if (e == QProcess::FailedToStart) {
            p->fail(StartError("could not start " + proc->program().toStdString() + ": " +
                               proc->errorString().toStdString()));
            proc->deleteLater();
        }
    });
    QObject::connect(proc, &QProcess::finished, [p, proc](int code, QProcess::ExitStatus st) {
        ProcessResult r;
        r.exitCode = code;
        r.crashed = st == QProcess::CrashExit;
        r.out = proc->readAllStandardOutput();
        r.err = proc->readAllStandardError();
        // Output is collected first because set() resumes the awaiters inline.
        p->set(std::move(r));
        proc->deleteLater();
    });
    proc->start(program, args);
    if (!input.isEmpty()) proc->write(input);
    // Closes once the pending input is written, so a child reading to end-of-file can finish.
    proc->closeWriteChannel();
    return p->future();
}

}  // namespace orvane
