/*
 * Polls a condition while the event loop runs, and reads whole files for comparison in tests.
 */
#include "support/test_support.h"

#include <QFile>
#include <fstream>
#include <iterator>

namespace orvane::test {

bool waitUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so it is checked at least once even with a timeout
    // of zero.
    while (!cond()) {
        if (t.elapsed() >= timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace orvane::test
