#pragma once

// Helpers shared by the tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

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
bool waitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A file's content: bytes, or UTF-8 text; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
QString readFile(const QString& path);

// The exception of type E that `f` throws; std::runtime_error when it throws none.
template <class E>
E thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    throw std::runtime_error("the expected exception was not thrown");
}

}  // namespace orvane::test
