#include "core/atomic_file.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <system_error>

#include "core/data_folder.h"

namespace orvane {

namespace {

// `systemError`: the errno of the failed call, when known (a full disk says so).
[[noreturn]] void fail(const QFileDevice& file, const std::filesystem::path& path, int systemError = 0,
                       const QString& reason = {}) {
    const auto code = systemError ? std::error_code(systemError, std::generic_category())
                      : file.error() == QFileDevice::PermissionsError
                          ? std::make_error_code(std::errc::permission_denied)
                          : std::make_error_code(std::errc::io_error);
    // The system's own error names the cause already.
    throw std::filesystem::filesystem_error(
        systemError ? std::string("cannot write the file")
                    : "cannot write the file: " + (reason.isEmpty() ? file.errorString() : reason).toStdString(),
        path, code);
}

// The bytes go to "<name>.part", which is closed and renamed over the target with the
// target's permissions, without waiting for the disk (QSaveFile always waits for it). A
// process killed before the rename leaves that file, which the next write replaces.
void replaceWithoutSync(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    QFile file(toQString(temporary));
    std::error_code ignored;
    try {
        // Unbuffered: a full disk fails the write itself, not a close that reports nothing.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) fail(file, path);
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            const int systemError = errno;
            fail(file, path, systemError, file.errorString());
        }
        file.close();
        const auto status = std::filesystem::status(path, ignored);
        if (std::filesystem::exists(status)) std::filesystem::permissions(temporary, status.permissions());
        std::filesystem::rename(temporary, path);
    } catch (...) {
        file.close();
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, Durability durability) {
    if (durability == Durability::handedOver) {
        replaceWithoutSync(path, bytes);
        return;
    }
    QSaveFile file(toQString(path));
    // Unbuffered: a full disk fails the write itself. Through Qt's buffer the failure of the
    // last write could go unreported by commit(), which then put an empty file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(file, path);
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const int systemError = errno;
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(file, path, systemError, reason);
    }
    // commit() flushes to disk and renames; on failure the temporary file is removed.
    if (!file.commit()) fail(file, path);
}

}  // namespace orvane
