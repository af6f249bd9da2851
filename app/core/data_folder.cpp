/*
 * Works out the data folder from the environment and converts paths between Qt and the standard
 * library. Both conversions go through UTF-16, which avoids the narrow code page of Windows.
 */
#include "core/data_folder.h"

#include <QDir>
#include <QtGlobal>

namespace orvane {

std::filesystem::path dataFolder() {
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
        base = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return toPath(base) / "orvane_desktop";
}

// An absolute `name` would replace the folder, by the rules of the path operator.
std::filesystem::path dataFile(std::string_view name) { return dataFolder() / name; }

QString toQString(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

std::filesystem::path toPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace orvane
