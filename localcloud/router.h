#pragma once

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http_exchange.h"

namespace orvane::localcloud {

// Maps a method and an encoded path to the service that answers it. Patterns are regular
// expressions matched against the whole encoded path; their captures reach the handler
// percent-decoded.
class Router {
public:
    // Answers a request whose whole body has arrived.
    using Handler = std::function<void(HttpServerRequest& request, std::shared_ptr<Responder>)>;
    // Takes the body as it arrives: called once the head has arrived; returns the sink of
    // the body (or null to ignore the body).
    using StreamHandler = std::function<std::shared_ptr<BodySink>(HttpServerRequest& head, std::shared_ptr<Responder>)>;

    struct Route {
        std::string method;  // "*" for any
        QRegularExpression pattern;
        Handler handler;
        StreamHandler streamHandler;
    };

    void add(std::string method, const std::string& pattern, Handler handler);
    void addStreaming(std::string method, const std::string& pattern, StreamHandler handler);

    // The route for this request; fills request.captures.
    const Route* match(HttpServerRequest& request) const;
    // Whether some route takes the path with another method.
    bool knowsPath(const std::string& path) const;

private:
    std::vector<Route> m_routes;
};

}  // namespace orvane::localcloud
