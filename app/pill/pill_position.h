#pragma once

#include <QPoint>
#include <QPointF>
#include <filesystem>
#include <optional>

namespace orvane {

// The saved place of the pill: pill.json in the data folder holds its anchor, the middle of
// its bottom edge, in logical screen pixels: {"x": 960.0, "y": 1040.0}.
class PillPosition {
public:
    static std::filesystem::path file();

    // The saved anchor, or none when there is no usable file or the point 10 logical pixels
    // above it (inside the pill) lies on no monitor any more.
    static std::optional<QPointF> load(double devicePixelRatio);

    // Writes the anchor, replacing the file (the data folder is created when missing).
    static void save(double x, double y);

    // The screen cursor position in physical pixels.
    static QPoint cursor();

    // Whether the physical point lies on a monitor.
    static bool onScreen(int x, int y);
};

}  // namespace orvane
