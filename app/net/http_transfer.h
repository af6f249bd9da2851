#pragma once

// One HTTP exchange on one libcurl easy handle: the request as libcurl options, the
// streamed request body, and the answer collected in memory or in a file.

#include <chrono>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "net/curl_handle.h"
#include "net/http_client.h"

namespace orvane {

class HttpTransfer final : public HttpUpload {
public:
    // `streaming`: the body has no known length and arrives through write()/close().
    HttpTransfer(HttpRequest request, bool streaming, std::chrono::milliseconds connectTimeout);
    ~HttpTransfer() override;

    // Builds the easy handle; throws Error or IoError for a request that cannot start.
    void prepare();
    CURL* easy() const { return m_easy.get(); }

    // Who to ask to take this transfer out of its pool when the caller abandons it.
    void setAbandon(std::function<void()> abandon) { m_abandon = std::move(abandon); }

    // The handle has left its pool: records the outcome and releases every libcurl
    // resource. `aborted` overrides `result`.
    void conclude(CURLcode result, bool aborted);
    // The request could not start: records `error` as the outcome.
    void reject(std::exception_ptr error);
    // libcurl no longer watches the connection: the peer answered in full or hung up
    // while the streamed body waits for writes. libcurl would wait for the body forever,
    // so the body ends here and the exchange concludes with what the peer did.
    void peerStopped();
    // Completes the response future with the recorded outcome. Called from the event
    // loop, never while libcurl is on the stack.
    void deliver();

    void write(std::string_view bytes) override;
    void close() override;
    void abort() override;
    std::size_t pending() const override { return m_pending; }
    Future<HttpResponse> response() const override { return m_promise.future(); }

private:
    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void resume();
    std::exception_ptr failure(CURLcode result) const;
    // Closes the answer's file (removed when the exchange failed) and frees libcurl's handles.
    void release();
    std::string fileError() const;
    std::string where() const;

    HttpRequest m_request;
    bool m_streaming;
    std::chrono::milliseconds m_connectTimeout;

    CurlEasy m_easy;
    CurlSlist m_headers;
    char m_errorText[CURL_ERROR_SIZE] = {};
    std::ofstream m_file;
    bool m_fileOpened = false;  // the file is ours to remove when the exchange fails
    bool m_fileFailed = false;

    // Streamed body: chunks written and not yet taken by libcurl.
    std::deque<std::string> m_queue;
    std::size_t m_frontOffset = 0;
    std::size_t m_pending = 0;
    bool m_closed = false;
    bool m_paused = false;
    bool m_peerStopped = false;

    HttpResponse m_response;
    std::exception_ptr m_error;
    bool m_concluded = false;
    std::function<void()> m_abandon;
    Promise<HttpResponse> m_promise;
};

}  // namespace orvane
