/*
 * Reads a whole file into memory in two stages: a status query that sorts out missing files and
 * folders, then a Qt read whose errors are turned into filesystem_error, so that callers handle
 * one exception type. An empty optional comes only from the first stage; a file that disappears
 * after it raises an error.
 */
#include "core/read_file.h"

#include <QFile>
#include <system_error>

#include "core/data_folder.h"

namespace orvane {

std::optional<std::string> readFileIfExists(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing path can also set ec, so that one code is let through to the exists() test below.
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw std::filesystem::filesystem_error("cannot reach the file", path, ec);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (std::filesystem::is_directory(status))
        throw std::filesystem::filesystem_error("a folder stands where a file is expected", path,
                                                std::make_error_code(std::errc::is_a_directory));

    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        const auto code = file.error() == QFileDevice::PermissionsError
                              ? std::make_error_code(std::errc::permission_denied)
                              : std::make_error_code(std::errc::io_error);
        throw std::filesystem::filesystem_error("cannot read the file: " + file.errorString().toStdString(), path,
                                                code);
    }
    // readAll() returns an empty array both for an empty file and for a read that failed at once;
    // only error() tells them apart.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::filesystem::filesystem_error("cannot read the file: " + file.errorString().toStdString(), path,
                                                std::make_error_code(std::errc::io_error));
    return bytes.toStdString();
}

}  // namespace orvane
