#pragma once

#include <QString>

namespace orvane {

// The path of a file shipped in the asset folder ("symbol.png", "tray.ico"): the folder
// "assets" next to the executable, else "data/assets" (the Windows bundle layout), else the
// project's own asset folder of this build. The first that holds the file wins.
QString assetPath(const QString& name);

}  // namespace orvane
