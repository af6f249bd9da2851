#include "core/atomic_file.h"

#include <QSaveFile>
#include <cerrno>
#include <system_error>

#include "core/data_folder.h"

namespace orvane {

namespace {

// `systemError`: the errno of the failed call, when known (a full disk says so).
[[noreturn]] void fail(const QSaveFile& file, const std::filesystem::path& path, int systemError = 0,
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

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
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
