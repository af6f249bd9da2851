#include "core/atomic_file.h"

#include <QSaveFile>
#include <system_error>

#include "core/data_folder.h"

namespace orvane {

namespace {

[[noreturn]] void fail(const QSaveFile& file, const std::filesystem::path& path) {
    const auto code = file.error() == QFileDevice::PermissionsError ? std::make_error_code(std::errc::permission_denied)
                                                                    : std::make_error_code(std::errc::io_error);
    throw std::filesystem::filesystem_error("cannot write the file: " + file.errorString().toStdString(), path, code);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    QSaveFile file(toQString(path));
    if (!file.open(QIODevice::WriteOnly)) fail(file, path);
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        fail(file, path);
    }
    // commit() flushes to disk and renames; on failure the temporary file is removed.
    if (!file.commit()) fail(file, path);
}

}  // namespace orvane
