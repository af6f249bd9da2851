#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvane::localcloud {

using Json = nlohmann::ordered_json;
using Headers = std::vector<std::pair<std::string, std::string>>;

// One request as the server sees it. `body` is filled only for routes that take the whole
// body; streaming routes receive it chunk by chunk through a BodySink.
struct HttpServerRequest {
    std::string method;
    std::string target;  // as sent: path and query, still encoded
    std::string path;    // the path part, still encoded
    std::string query;   // after "?", still encoded
    Headers headers;
    std::string body;
    std::vector<std::string> captures;     // decoded captures of the route pattern
    std::vector<std::string> rawCaptures;  // the same, still encoded
    long long recordId = 0;                // its entry in the request record

    // First header of that name, regardless of case; empty when absent.
    std::string header(const std::string& name) const;
    // Decoded value of a query parameter; empty when absent.
    std::string queryItem(const std::string& name) const;
    bool hasQueryItem(const std::string& name) const;
    // All decoded values of a repeated query parameter, in order.
    std::vector<std::string> queryItems(const std::string& name) const;
    // The bearer or "Firebase" token of the Authorization header; empty without one.
    std::string authToken() const;
};

struct HttpServerResponse {
    int status = 200;
    Headers headers;
    std::string body;

    static HttpServerResponse json(int status, const Json& body);
    static HttpServerResponse text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
    // The error shape of Google's REST interfaces: {"error":{"code":N,"message":M,"status":S}}.
    static HttpServerResponse googleError(int status, const std::string& message, const std::string& statusName = {});
};

// Sends the one answer of an exchange, now or later. Once the connection is gone, sending
// does nothing.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void send(HttpServerResponse response) = 0;
    // Closes the connection without an answer.
    virtual void drop() = 0;
    virtual bool done() const = 0;
};

// Receives a streamed request body as it arrives.
class BodySink {
public:
    virtual ~BodySink() = default;
    virtual void chunk(const std::string& bytes) = 0;
    virtual void end() = 0;
};

// Percent-decoding of one path segment or query component ("+" stays "+" in paths).
std::string percentDecode(const std::string& text, bool plusIsSpace = false);
std::string percentEncode(const std::string& text);

}  // namespace orvane::localcloud
