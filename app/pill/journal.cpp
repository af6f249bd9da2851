/*
 * Appends lines to diagnostics files and formats the local times written in them. One function
 * does the writing and throws on failure; a second wraps it and turns any exception into false.
 * Both time formats share one helper and differ only in the character between date and time.
 */
#include "pill/journal.h"

#include <QDateTime>
#include <QFile>
#include <system_error>

#include "core/data_folder.h"

namespace orvane {

namespace {

std::string localTime(std::chrono::system_clock::time_point at, char separator) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(at.time_since_epoch());
    // Floor division keeps the fraction positive for instants before 1970.
    const auto whole = floor<seconds>(sinceEpoch);
    // An instant 1.5 s before the epoch gives whole = -2 and micros = 500000.
    const auto micros = (sinceEpoch - whole).count();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(whole.count(), Qt::LocalTime);
    const QString format = QStringLiteral("yyyy-MM-dd") + QChar(separator) + QStringLiteral("HH:mm:ss");
    // With micros = 120451 this adds ".120" and the next line "451"; zero padding turns 5 into
    // "005", so digits keep their place value.
    QString text = local.toString(format) + QStringLiteral(".%1").arg(micros / 1000, 3, 10, QChar('0'));
    if (micros % 1000 != 0) text += QStringLiteral("%1").arg(micros % 1000, 3, 10, QChar('0'));
    return text.toStdString();
}

}  // namespace

bool Journal::note(std::string_view fileName, std::string_view text) noexcept {
    // Catches everything, because an exception leaving a noexcept function would end the process.
    try {
        append(fileName, text);
        return true;
    } catch (...) {
        return false;
    }
}

void Journal::append(std::string_view fileName, std::string_view text) {
    const std::filesystem::path path = dataFile(fileName);
    QFile file(toQString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        throw std::filesystem::filesystem_error("cannot open the file: " + file.errorString().toStdString(), path,
                                                std::make_error_code(std::errc::io_error));
    }
    std::string line(text);
    line += '\n';
    // QFile buffers writes, so a full disk may show only at the flush; both results are checked.
    if (file.write(line.data(), qint64(line.size())) != qint64(line.size()) || !file.flush()) {
        throw std::filesystem::filesystem_error("cannot write the file: " + file.errorString().toStdString(), path,
                                                std::make_error_code(std::errc::io_error));
    }
}

std::string journalTime(std::chrono::system_clock::time_point at) { return localTime(at, ' '); }

std::string timingTime(std::chrono::system_clock::time_point at) { return localTime(at, 'T'); }

}  // namespace orvane
