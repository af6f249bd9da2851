#pragma once

// Helpers shared by the tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <functional>

#include "core/future.h"

namespace orvane::test {

// Runs the event loop until `f` is ready or `timeout` passes; returns its value or
// rethrows its error. Fails the current test on time-out.
template <class T>
T await(const Future<T>& f, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QElapsedTimer t;
    t.start();
    while (!f.isReady() && t.elapsed() < timeout.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!f.isReady()) throw std::runtime_error("test await timed out");
    return f.get();
}

// Runs the event loop until `cond` holds or `timeout` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& cond,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace orvane::test
