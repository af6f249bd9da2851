/*
 * Reads and writes the pill's anchor as JSON and converts between logical and physical screen
 * pixels. load() accepts a stored point only after onScreen() finds a monitor under it, and
 * reports every failure as no position, while save() lets its exceptions reach the caller.
 * cursor() and onScreen() work in physical pixels; the file stays in logical ones.
 */
#include "pill/pill_position.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/read_file.h"

namespace orvane {

namespace {

// The ratio between physical and logical pixels of the screen holding the logical point,
// or of the primary screen.
double ratioAt(const QPoint& logical) {
    QScreen* screen = QGuiApplication::screenAt(logical);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

std::filesystem::path PillPosition::file() { return dataFile("pill.json"); }

std::optional<QPointF> PillPosition::load(double devicePixelRatio) {
    try {
        const std::optional<std::string> text = readFileIfExists(file());
        if (!text) return std::nullopt;
        const auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) return std::nullopt;
        // at() throws when a key is absent, and the handler below turns that into no position, as
        // it does for text that is not JSON.
        const auto& x = json.at("x");
        const auto& y = json.at("y");
        if (!x.is_number() || !y.is_number()) return std::nullopt;
        const double ax = x.get<double>();
        const double ay = y.get<double>();
        const double px = std::round(ax * devicePixelRatio);
        // The test point lies 10 logical pixels above the anchor. With y = 1040 and a ratio of
        // 1.5, it is (1040 - 10) x 1.5 = 1545.
        const double py = std::round((ay - 10) * devicePixelRatio);
        constexpr double limit = double(std::numeric_limits<int>::max());
        // Converting a double outside the range of int is undefined behaviour, so such values are
        // turned away before the casts below.
        if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) >= limit || std::abs(py) >= limit)
            return std::nullopt;
        if (!onScreen(int(px), int(py))) return std::nullopt;
        return QPointF(ax, ay);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void PillPosition::save(double x, double y) {
    std::filesystem::create_directories(dataFolder());
    nlohmann::ordered_json json;
    json["x"] = x;
    json["y"] = y;
    writeFileAtomically(file(), json.dump());
}

QPoint PillPosition::cursor() {
    const QPoint logical = QCursor::pos();
    const double ratio = ratioAt(logical);
    return QPoint(int(std::lround(logical.x() * ratio)), int(std::lround(logical.y() * ratio)));
}

bool PillPosition::onScreen(int x, int y) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        // The origin is scaled along with the size, so the rectangle is in the same physical
        // pixels as the point.
        const QRectF physical(geometry.x() * ratio, geometry.y() * ratio, geometry.width() * ratio,
                              geometry.height() * ratio);
        if (physical.contains(QPointF(x, y))) return true;
    }
    return false;
}

}  // namespace orvane
