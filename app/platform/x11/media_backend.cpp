#include "platform/x11/media_backend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace orvane {

void chooseMediaBackend() {
    if (qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) return;
    // Naming a backend that is not installed would end the process at the first player.
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        if (QFileInfo::exists(folder + QStringLiteral("/multimedia/libffmpegmediaplugin.so"))) {
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            return;
        }
    }
}

}  // namespace orvane
