/*
 * Tries the folders in order and returns the first path that exists; when none does, the build's
 * own folder is returned unchecked, so callers may get a missing file's path.
 */
#include "ui/asset_path.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvane {

QString assetPath(const QString& name) {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here + QStringLiteral("/assets/"), here + QStringLiteral("/data/assets/"),
                                  QStringLiteral(ORVANE_ASSET_DIR "/")}) {
        if (QFileInfo::exists(folder + name)) return folder + name;
    }
    return QStringLiteral(ORVANE_ASSET_DIR "/") + name;
}

}  // namespace orvane
