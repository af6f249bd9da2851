/*
 * Carries one exchange from request to recorded outcome. After prepare sets up the handle, libcurl
 * pulls a streamed body through onRead and pushes the answer through onHeader and onBody. An empty
 * queue pauses the sending side, and write, close or peerStopped wakes it through resume. The
 * exchange ends once, in conclude or reject; both call release, and deliver then passes the
 * outcome to the future. Since libcurl keeps pointers to this object, its error buffer, body and
 * header list, these must stay in place until the handle is freed.
 */
#include "net/http_transfer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/errors.h"

namespace orvane {

namespace {

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameHeaderName(h.first, name); });
}

// Header lines arrive with their line ending, so the back also loses CR and LF: " text/html\r\n"
// becomes "text/html".
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The connection limit and the whole-exchange limit both end as timedOut, since libcurl reports
// one code for the two. A code not listed becomes other.
IoError::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT: return IoError::Kind::refused;
    case CURLE_OPERATION_TIMEDOUT: return IoError::Kind::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return IoError::Kind::nameResolution;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED: return IoError::Kind::tls;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
    case CURLE_UNSUPPORTED_PROTOCOL: return IoError::Kind::broken;
    case CURLE_ABORTED_BY_CALLBACK: return IoError::Kind::aborted;
    default: return IoError::Kind::other;
    }
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, bool streaming, std::chrono::milliseconds connectTimeout)
    : m_request(std::move(request)), m_streaming(streaming), m_connectTimeout(connectTimeout) {}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::prepare() {
    const std::string& method = m_request.method;
    if (method != "GET" && method != "POST" && method != "PUT" && method != "PATCH" && method != "DELETE")
        throw Error("unsupported HTTP method: " + method);
    if (!m_request.url.starts_with("http://") && !m_request.url.starts_with("https://"))
        throw Error("not an http or https address: " + where());

    m_easy.reset(curl_easy_init());
    if (!m_easy) throw Error("libcurl could not create a transfer");
    CURL* e = m_easy.get();
    curl_easy_setopt(e, CURLOPT_URL, m_request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeout.count()));
    if (m_request.timeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(m_request.timeout.count()));
    // Small writes must leave at once (libcurl's default, stated here on purpose).
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);

    // POST, PUT and PATCH count as sending a body even when it is empty, so they announce a length
    // of 0; a DELETE without a body takes the GET branch.
    bool sendsBody = m_streaming || !m_request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
    // HTTP/1.1 is required because HTTP/2 has no chunked transfer encoding.
    if (m_streaming) {
        // No length: libcurl sends the body chunked, each chunk as soon as it is read.
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &HttpTransfer::onRead);
        curl_easy_setopt(e, CURLOPT_READDATA, this);
        if (!m_request.body.empty()) {
            // The size is read before the move, which leaves the string's content unspecified.
            m_pending = m_request.body.size();
            m_queue.push_back(std::move(m_request.body));
            m_request.body.clear();
        }
    } else if (sendsBody) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
        // libcurl does not copy these bytes, so m_request.body must not change until the handle is
        // freed. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_request.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Replaces only the method word: a PUT still sends its body the way a POST does.
    if (method != "GET" && method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());

    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        // A failed append leaves the old list intact, and m_headers owns it only after the last
        // append, so it has to be freed here.
        if (!next) {
            curl_slist_free_all(list);
            throw Error("out of memory for request headers");
        }
        list = next;
    };
    // In libcurl's syntax "Name;" sends a header with an empty value, while "Name:" would suppress
    // the header, as the two lines below use it.
    for (const auto& [name, value] : m_request.headers) append(value.empty() ? name + ";" : name + ": " + value);
    // The body follows the headers at once: no wait for a "100 Continue".
    if (!hasHeader(m_request.headers, "Expect")) append("Expect:");
    // libcurl would label a body as a form; send no type unless the caller gave one.
    if (sendsBody && !hasHeader(m_request.headers, "Content-Type")) append("Content-Type:");
    m_headers.reset(list);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headers.get());

    // Opened last, so a request refused by an earlier check does not truncate an existing file.
    // m_fileOpened is set only on success, which keeps release from removing a file that could not
    // be opened.
    if (!m_request.saveTo.empty()) {
        m_file.open(m_request.saveTo, std::ios::binary | std::ios::trunc);
        if (!m_file) throw IoError(IoError::Kind::other, fileError());
        m_fileOpened = true;
    }
}

// Returning 0 ends the body, so an empty queue pauses instead unless the body is over. Queued
// chunks are never empty, so the loop always copies something. With "abc" and "defgh" queued and
// room for 4, the first call copies "abcd", leaves the offset at 1 and lowers m_pending from 8 to
// 4; the next copies "efgh".
size_t HttpTransfer::onRead(char* buffer, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t room = size * count;
    if (t->m_queue.empty()) {
        if (t->m_closed || t->m_peerStopped) return 0;
        t->m_paused = true;
        return CURL_READFUNC_PAUSE;
    }
    size_t copied = 0;
    while (copied < room && !t->m_queue.empty()) {
        std::string& front = t->m_queue.front();
        size_t n = std::min(room - copied, front.size() - t->m_frontOffset);
        std::memcpy(buffer + copied, front.data() + t->m_frontOffset, n);
        copied += n;
        t->m_frontOffset += n;
        if (t->m_frontOffset == front.size()) {
            t->m_queue.pop_front();
            t->m_frontOffset = 0;
        }
    }
    t->m_pending -= copied;
    return copied;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    if (t->m_file.is_open()) {
        if (!t->m_file.write(data, static_cast<std::streamsize>(n))) {
            // Returning 0 makes libcurl stop with CURLE_WRITE_ERROR; the flag lets failure name
            // the file as the cause.
            t->m_fileFailed = true;
            return 0;
        }
        return n;
    }
    t->m_response.body.append(data, n);
    return n;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after an interim one such as 100 Continue).
        t->m_response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so later colons stay in the value. Repeated names remain
        // separate entries, and the blank line that ends the headers has no colon and is skipped.
        t->m_response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                           std::string(trim(line.substr(colon + 1))));
    }
    return n;
}

void HttpTransfer::write(std::string_view bytes) {
    // Checked before the outcome, so writing after close throws even when the exchange has already
    // ended.
    if (m_closed) throw StateError("write after the upload body was closed");
    // After the end the response future tells what happened.
    if (m_concluded || m_peerStopped || bytes.empty()) return;
    // Must be queued before resume, or onRead could find nothing and pause again.
    m_queue.emplace_back(bytes);
    m_pending += bytes.size();
    resume();
}

void HttpTransfer::close() {
    if (m_closed) return;
    // Chunks still queued are sent first; onRead looks at this flag only once the queue is empty.
    m_closed = true;
    if (!m_concluded) resume();
}

void HttpTransfer::abort() {
    if (m_concluded || !m_abandon) return;
    // Moved to a local because the call reaches conclude, which clears m_abandon and would
    // otherwise destroy the function while it runs.
    auto abandon = std::move(m_abandon);
    m_abandon = nullptr;
    abandon();
}

void HttpTransfer::peerStopped() {
    // A paused transfer has an empty queue, so ending the body here drops no written bytes.
    if (!m_streaming || m_concluded || !m_paused) return;
    m_peerStopped = true;
    resume();
}

void HttpTransfer::resume() {
    if (!m_paused || !m_easy) return;
    // Cleared before the call, so that a new pause requested by onRead during it is not
    // overwritten.
    m_paused = false;
    curl_easy_pause(m_easy.get(), CURLPAUSE_CONT);
}

void HttpTransfer::conclude(CURLcode result, bool aborted) {
    if (m_concluded) return;
    m_concluded = true;
    m_abandon = nullptr;
    long status = 0;
    // Must be read before release frees the handle; it stays 0 when no answer arrived.
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    m_response.status = static_cast<int>(status);

    if (aborted) {
        m_error = std::make_exception_ptr(IoError(IoError::Kind::aborted, where() + ": the exchange was abandoned"));
    } else if (result != CURLE_OK) {
        m_error = failure(result);
    }
    if (m_file.is_open()) {
        // Closing flushes the last buffered bytes and can itself fail, for instance on a full
        // disk, which turns a successful exchange into an error. An earlier error is kept.
        m_file.close();
        if (!m_file && !m_error) m_error = std::make_exception_ptr(IoError(IoError::Kind::other, fileError()));
    }
    release();
}

// Asks libcurl for nothing, since the handle may not exist when prepare threw.
void HttpTransfer::reject(std::exception_ptr error) {
    m_concluded = true;
    m_error = std::move(error);
    release();
}

void HttpTransfer::release() {
    if (m_file.is_open()) m_file.close();
    if (m_error && m_fileOpened) {
        // A removal that fails is ignored so that it cannot replace the recorded error.
        std::error_code ignored;
        std::filesystem::remove(m_request.saveTo, ignored);
    }
    // The handle goes before the header list, which it still points to.
    m_easy.reset();
    m_headers.reset();
    m_queue.clear();
    m_pending = 0;
    m_paused = false;
}

void HttpTransfer::deliver() {
    if (m_error)
        m_promise.fail(m_error);
    else
        m_promise.set(std::move(m_response));
}

std::exception_ptr HttpTransfer::failure(CURLcode result) const {
    if (result == CURLE_WRITE_ERROR && m_fileFailed)
        return std::make_exception_ptr(IoError(IoError::Kind::other, fileError()));
    // The buffer holds libcurl's detailed message when it wrote one; otherwise the general text
    // for the code is used.
    std::string detail = m_errorText[0] ? m_errorText : curl_easy_strerror(result);
    return std::make_exception_ptr(IoError(kindOf(result), where() + ": " + detail));
}

std::string HttpTransfer::fileError() const {
    // u8string gives UTF-8 as char8_t, which has to be copied into a plain string byte by byte.
    auto name = m_request.saveTo.u8string();
    return "could not write " + std::string(name.begin(), name.end());
}

std::string HttpTransfer::where() const {
    // Without the query: it may carry a key.
    std::string url = m_request.url.substr(0, m_request.url.find_first_of("?#"));
    return m_request.method + " " + url;
}

}  // namespace orvane
