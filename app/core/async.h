#pragma once

// Awaitables over the Qt event loop: a delay, a time-out around any future, a child
// process, and the next emission of a Qt signal.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/future.h"

namespace orvane {

// Completes after `ms` on the event loop (never inline, even for 0 ms).
Future<void> delay(std::chrono::milliseconds ms);

// The next turn of the event loop.
inline Future<void> nextTurn() { return delay(std::chrono::milliseconds(0)); }

// Awaits `f` for at most `ms`; past it, raises TimeoutError(message). The wrapped work
// is not cancelled: its eventual result is simply no longer awaited here.
template <class T>
Future<T> withTimeout(Future<T> f, std::chrono::milliseconds ms, std::string message = "time-out") {
    auto p = std::make_shared<Promise<T>>();
    auto timer = new QTimer();
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [p, timer, message] {
        p->fail(TimeoutError(message));
        timer->deleteLater();
    });
    timer->start(ms);
    QPointer<QTimer> guard(timer);
    f.then([f, p, guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
        if (p->isDone()) return;
        if (f.hasError()) {
            p->fail(f.error());
        } else {
            if constexpr (std::is_void_v<T>)
                p->set();
            else
                p->set(f.get());
        }
    });
    return p->future();
}

struct ProcessResult {
    int exitCode = 0;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Runs a child process to its end. Fails with StartError when it cannot be started.
// `input` is written to its standard input, which is then closed.
Future<ProcessResult> runProcess(const QString& program, const QStringList& args, const QByteArray& input = {});

// Completes at the next emission of `signal` by `sender` (with no value); fails with
// BrokenPromise when the sender is destroyed first.
template <class Obj, class Sig>
Future<void> nextSignal(Obj* sender, Sig signal) {
    auto p = std::make_shared<Promise<void>>();
    auto conns = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    conns->first = QObject::connect(sender, signal, [p, conns](auto&&...) {
        QObject::disconnect(conns->first);
        QObject::disconnect(conns->second);
        p->set();
    });
    conns->second = QObject::connect(sender, &QObject::destroyed, [p, conns] {
        QObject::disconnect(conns->first);
        QObject::disconnect(conns->second);
        p->fail(BrokenPromise());
    });
    return p->future();
}

}  // namespace orvane
