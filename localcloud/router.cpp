/*
 * Keeps routes in the order they were added and returns the first whose method and whole path fit,
 * so a specific pattern must be added before a broader one that overlaps it.
 */
#include "router.h"

namespace orvane::localcloud {

void Router::add(std::string method, const std::string& pattern, Handler handler) {
    m_routes.push_back({std::move(method),
                        QRegularExpression(QRegularExpression::anchoredPattern(QString::fromStdString(pattern))),
                        std::move(handler),
                        {}});
}

void Router::addStreaming(std::string method, const std::string& pattern, StreamHandler handler) {
    m_routes.push_back({std::move(method),
                        QRegularExpression(QRegularExpression::anchoredPattern(QString::fromStdString(pattern))),
                        {},
                        std::move(handler)});
}

// The pointer leads into m_routes, and adding another route may invalidate it.
const Router::Route* Router::match(HttpServerRequest& request) const {
    const auto path = QString::fromStdString(request.path);
    for (const auto& route : m_routes) {
        if (route.method != "*" && route.method != request.method) continue;
        auto m = route.pattern.match(path);
        if (!m.hasMatch()) continue;
        request.captures.clear();
        request.rawCaptures.clear();
        for (int i = 1; i <= route.pattern.captureCount(); ++i) {
            request.rawCaptures.push_back(m.captured(i).toStdString());
            // Decoding follows matching, so an encoded slash does not split a segment: "a%2Fb" can
            // match ([^/]+) and reaches the handler as "a/b".
            request.captures.push_back(percentDecode(request.rawCaptures.back()));
        }
        return &route;
    }
    return nullptr;
}

bool Router::knowsPath(const std::string& path) const {
    const auto p = QString::fromStdString(path);
    for (const auto& route : m_routes)
        if (route.pattern.match(p).hasMatch()) return true;
    return false;
}

}  // namespace orvane::localcloud
