#pragma once

// HTTP client on libcurl's multi interface, driven by the Qt event loop (socket
// notifiers and one timer; no extra thread, no polling). One connection pool per client.
//
// Failures of the exchange itself (refused, connection time-out, name resolution, TLS,
// a broken or abandoned exchange) raise IoError. Any HTTP status is an answer, not an
// error: callers decide what a status means.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/future.h"

namespace orvane {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Whether two header names are the same name (compared without regard to case).
bool sameHeaderName(std::string_view a, std::string_view b);

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
    std::string url;
    HttpHeaders headers;
    std::string body;
    // When set, the answer's body is streamed into this file instead of memory
    // (created or truncated; removed again when the exchange fails).
    std::filesystem::path saveTo;
    // Whole-exchange limit; zero means none (the connection time-out always applies).
    std::chrono::milliseconds timeout{0};
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;  // in arrival order, names as sent by the peer
    std::string body;     // empty when streamed to a file

    // First header of that name, compared without regard to case; empty when absent.
    std::string header(std::string_view name) const;
};

// A request whose body is written while it is in flight (chunked transfer encoding).
// Every write leaves at once; nothing is held back to fill a buffer. When the peer reads
// slowly, writes queue in memory and the transfer pauses until the peer drains them.
class HttpUpload {
public:
    virtual ~HttpUpload() = default;
    // Queues bytes and sends them as soon as the socket takes them.
    virtual void write(std::string_view bytes) = 0;
    // Ends the body; the answer follows.
    virtual void close() = 0;
    // Abandons the exchange; the response future fails with IoError(aborted).
    virtual void abort() = 0;
    // Bytes written but not yet handed to the socket.
    virtual std::size_t pending() const = 0;
    virtual Future<HttpResponse> response() const = 0;
};

class HttpClient {
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout{8000};

    explicit HttpClient(std::chrono::milliseconds connectTimeout = defaultConnectTimeout);
    ~HttpClient();  // abandons every transfer in flight (IoError aborted)
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Future<HttpResponse> send(HttpRequest request);

    Future<HttpResponse> get(std::string url, HttpHeaders headers = {});
    Future<HttpResponse> post(std::string url, std::string body, HttpHeaders headers = {});
    Future<HttpResponse> put(std::string url, std::string body, HttpHeaders headers = {});
    Future<HttpResponse> patch(std::string url, std::string body, HttpHeaders headers = {});
    Future<HttpResponse> del(std::string url, HttpHeaders headers = {});

    // Opens a request whose body is streamed (method and headers from `request`; its
    // `body` is sent first when not empty).
    std::shared_ptr<HttpUpload> open(HttpRequest request);

    // Abandons every transfer in flight (each fails with IoError aborted) and starts
    // a fresh connection pool.
    void reset();

    std::size_t inFlight() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace orvane
