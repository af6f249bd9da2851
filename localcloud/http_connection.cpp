/*
 * Turns the bytes of one socket into HTTP requests and answers, steered by m_phase. readyRead
 * fills m_buffer and process() takes from it: readHead parses a request, startExchange picks a
 * fault, a route or an error answer, and readBody passes the body through deliver until bodyDone.
 * A route replies through its ConnectionResponder, at once or later, which leads to answer and
 * write; the phase then returns to head for the next request or ends at closed. The number
 * m_exchange ties a reply to its request, so a late one cannot answer a newer request.
 */
#include "http_connection.h"

#include <QPointer>
#include <QTimer>

namespace orvane::localcloud {

namespace {

constexpr int kMaxHead = 64 * 1024;

const char* reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// Takes "\r" off the end as well. For a lone "\r", b is 0 and e is npos, so e - b + 1 wraps to 0
// and the result is empty.
std::string trim(std::string s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A route may hold this longer than the connection lives: the QPointer turns null once the
// connection is destroyed, and m_done lets only the first send or drop through.
class ConnectionResponder : public Responder {
public:
    ConnectionResponder(HttpConnection* c, quint64 exchange) : m_conn(c), m_exchange(exchange) {}
    void send(HttpServerResponse response) override {
        if (m_conn && !m_done) {
            m_done = true;
            m_conn->answer(m_exchange, std::move(response));
        }
    }
    void drop() override {
        if (m_conn && !m_done) {
            m_done = true;
            m_conn->dropExchange(m_exchange);
        }
    }
    bool done() const override { return m_done || !m_conn; }

private:
    QPointer<HttpConnection> m_conn;
    quint64 m_exchange;
    bool m_done = false;
};

// Collects the whole body, then calls the route.
class BufferingSink : public BodySink {
public:
    BufferingSink(HttpServerRequest request, Router::Handler handler, std::shared_ptr<Responder> r)
        : m_request(std::move(request)), m_handler(std::move(handler)), m_responder(std::move(r)) {}
    void chunk(const std::string& bytes) override { m_request.body += bytes; }
    void end() override { m_handler(m_request, m_responder); }

private:
    HttpServerRequest m_request;
    Router::Handler m_handler;
    std::shared_ptr<Responder> m_responder;
};

}  // namespace

// The connection is a child of its socket, so the deleteLater calls on the socket delete it too.
HttpConnection::HttpConnection(QTcpSocket* socket, StandIn& standIn)
    : QObject(socket), m_socket(socket), m_standIn(standIn) {
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        m_buffer += m_socket->readAll();
        process();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_phase = Phase::closed;
        m_socket->deleteLater();
    });
}

void HttpConnection::process() {
    // A nested call returns at once, since two loops taking from m_buffer would split a request
    // between them; the outer loop goes on reading.
    if (m_processing) return;
    m_processing = true;
    for (;;) {
        if (m_phase == Phase::head) {
            if (!readHead()) break;
            startExchange();
            continue;
        }
        if (m_phase == Phase::body) {
            auto before = m_buffer.size();
            readBody();
            // No bytes taken while still in the body phase means the next step needs more input.
            // Without this exit the loop would spin instead of waiting for readyRead.
            if (m_phase == Phase::body && m_buffer.size() == before) break;
            continue;
        }
        break;
    }
    m_processing = false;
}

bool HttpConnection::readHead() {
    auto end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > kMaxHead) {
            // Must be set before write, which then moves the phase to closed, so no further bytes
            // are parsed as a request.
            m_closeAfter = true;
            m_answered = false;
            write(HttpServerResponse::text(431, "request head too large"));
        }
        return false;
    }
    auto head = m_buffer.left(end).toStdString();
    m_buffer.remove(0, end + 4);

    m_request = HttpServerRequest{};
    std::size_t lineEnd = head.find("\r\n");
    auto requestLine = head.substr(0, lineEnd);
    auto sp1 = requestLine.find(' ');
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?b=1", the path
    // "/a" and the query "b=1". With a single space both searches find the same one, and the line
    // is refused.
    auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) {
        m_closeAfter = true;
        write(HttpServerResponse::text(400, "bad request line"));
        return false;
    }
    m_request.method = requestLine.substr(0, sp1);
    m_request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    auto version = requestLine.substr(sp2 + 1);
    auto q = m_request.target.find('?');
    m_request.path = m_request.target.substr(0, q);
    if (q != std::string::npos) m_request.query = m_request.target.substr(q + 1);
    while (lineEnd != std::string::npos) {
        auto start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        auto line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        m_request.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    m_closeAfter = version == "HTTP/1.0" || lower(m_request.header("Connection")) == "close";
    m_chunked = lower(m_request.header("Transfer-Encoding")).find("chunked") != std::string::npos;
    // Chunked encoding overrides Content-Length. A missing Content-Length reads as 0, meaning no
    // body.
    m_remaining = m_chunked ? 0 : std::atoll(m_request.header("Content-Length").c_str());
    m_chunkPhase = ChunkPhase::size;
    m_chunkData.clear();
    m_bodyBytes = 0;
    return true;
}

void HttpConnection::startExchange() {
    // From here on, responders of earlier exchanges no longer match. The state below is reset
    // before the route is called, because a streaming route may answer at once.
    ++m_exchange;
    m_answered = false;
    m_bodyDone = false;
    m_phase = Phase::body;
    m_sink.reset();
    m_onBodyDone = nullptr;
    m_fault.reset();
    m_faultAnswers = false;
    m_responder = std::make_shared<ConnectionResponder>(this, m_exchange);

    // Control requests are neither recorded nor given a fault, so they cannot use up one meant for
    // a service.
    m_record = m_request.path.rfind("/__control", 0) != 0;
    if (m_record) {
        m_request.recordId = m_standIn.control.beginRecord(m_request);
        m_fault = m_standIn.control.takeFault(m_request.method, m_request.path);
    }
    if (lower(m_request.header("Expect")) == "100-continue") m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");

    // Only a status or an immediate drop replaces the route. A fault with just a delay or a byte
    // limit lets the route run and takes effect in answer or deliver.
    if (m_fault && (m_fault->status != 0 || m_fault->drop)) {
        m_faultAnswers = true;
        auto fault = *m_fault;
        m_onBodyDone = [this, fault] {
            if (fault.drop)
                drop();
            else {
                HttpServerResponse r;
                r.status = fault.status;
                r.headers = {{"Content-Type", fault.contentType}};
                r.body = fault.body;
                answer(m_exchange, r);
            }
        };
    } else if (auto* route = m_standIn.router.match(m_request)) {
        if (route->streamHandler) {
            m_sink = route->streamHandler(m_request, m_responder);
        } else {
            m_sink = std::make_shared<BufferingSink>(m_request, route->handler, m_responder);
        }
    } else {
        // The error waits for the end of the body, since answering earlier would force the
        // connection to close.
        bool otherMethod = m_standIn.router.knowsPath(m_request.path);
        auto responder = m_responder;
        m_onBodyDone = [responder, otherMethod] {
            responder->send(otherMethod ? HttpServerResponse::googleError(405, "Method Not Allowed")
                                        : HttpServerResponse::googleError(404, "Not Found", "NOT_FOUND"));
        };
    }
    if (!m_chunked && m_remaining == 0) bodyDone();
}

void HttpConnection::readBody() {
    if (!m_chunked) {
        auto n = std::min<long long>(m_remaining, m_buffer.size());
        if (n > 0) {
            std::string bytes(m_buffer.constData(), static_cast<std::size_t>(n));
            m_buffer.remove(0, static_cast<int>(n));
            m_remaining -= n;
            deliver(std::move(bytes));
        }
        // deliver may have dropped the connection, hence the second look at the phase.
        if (m_phase == Phase::body && m_remaining == 0) bodyDone();
        return;
    }
    for (;;) {
        if (m_phase != Phase::body) return;
        switch (m_chunkPhase) {
        case ChunkPhase::size: {
            auto eol = m_buffer.indexOf("\r\n");
            if (eol < 0) return;
            auto line = m_buffer.left(eol).toStdString();
            m_buffer.remove(0, eol + 2);
            auto semi = line.find(';');
            // The size is hexadecimal and anything after ";" is ignored: "1a;x=1" gives 26. Size 0
            // marks the last chunk.
            m_chunkLeft = std::strtoll(trim(line.substr(0, semi)).c_str(), nullptr, 16);
            m_chunkPhase = m_chunkLeft == 0 ? ChunkPhase::trailer : ChunkPhase::data;
            break;
        }
        case ChunkPhase::data: {
            auto n = std::min<long long>(m_chunkLeft, m_buffer.size());
            if (n == 0) return;
            // Gathers the chunk across reads, so the record and the sink get it in one piece
            // however the network split it.
            m_chunkData.append(m_buffer.constData(), static_cast<std::size_t>(n));
            m_buffer.remove(0, static_cast<int>(n));
            m_chunkLeft -= n;
            if (m_chunkLeft == 0) m_chunkPhase = ChunkPhase::dataEnd;
            break;
        }
        case ChunkPhase::dataEnd: {
            if (m_buffer.size() < 2) return;
            m_buffer.remove(0, 2);
            m_chunkPhase = ChunkPhase::size;
            deliver(std::exchange(m_chunkData, {}));
            break;
        }
        case ChunkPhase::trailer: {
            auto eol = m_buffer.indexOf("\r\n");
            if (eol < 0) return;
            m_buffer.remove(0, eol + 2);
            // Trailer lines are discarded; the empty one ends the body.
            if (eol == 0) {
                bodyDone();
                return;
            }
            break;
        }
        }
    }
}

void HttpConnection::deliver(std::string bytes) {
    m_bodyBytes += static_cast<long long>(bytes.size());
    if (m_record) m_standIn.control.recordChunk(m_request.recordId, bytes);
    // The chunk that reaches the limit is recorded but never gets to the sink. With a limit of 100
    // and chunks of 60 bytes, the sink gets the first, and the second brings the count to 120 and
    // drops the connection. A negative limit turns this off.
    if (m_fault && m_fault->dropAfterBytes >= 0 && m_bodyBytes >= m_fault->dropAfterBytes) {
        drop();
        return;
    }
    if (m_sink) m_sink->chunk(bytes);
}

void HttpConnection::bodyDone() {
    if (m_bodyDone) return;
    m_bodyDone = true;
    if (m_record) m_standIn.control.recordEnd(m_request.recordId);
    // Has to come before the callbacks: they may answer at once and set the phase to head, which a
    // later assignment would overwrite.
    if (!m_answered) m_phase = Phase::waiting;
    // Moved into locals so that the sink outlives its own end() even if that call leads to drop(),
    // which resets m_sink.
    auto sink = std::move(m_sink);
    auto onDone = std::move(m_onBodyDone);
    if (sink) sink->end();
    if (onDone) onDone();
}

void HttpConnection::answer(quint64 exchange, HttpServerResponse response) {
    if (exchange != m_exchange || m_answered || m_phase == Phase::closed) return;
    // Set before any delay, so a second answer is refused while the first still waits.
    m_answered = true;
    int delayMs = m_fault ? m_fault->delayMs : 0;
    auto finish = [this, exchange, response = std::move(response)] {
        // Checked again because the connection may have closed during the delay.
        if (exchange != m_exchange || m_phase == Phase::closed) return;
        if (!m_bodyDone) m_closeAfter = true;  // answered early: the rest of the body is not read
        write(response);
        if (m_phase == Phase::closed) return;
        m_phase = Phase::head;
        // An answer given outside process() would otherwise leave a request already in m_buffer
        // unread until more bytes arrive.
        QTimer::singleShot(0, this, [this] { process(); });
    };
    if (delayMs > 0) {
        m_phase = Phase::waiting;
        QTimer::singleShot(delayMs, this, finish);
    } else {
        finish();
    }
}

void HttpConnection::dropExchange(quint64 exchange) {
    if (exchange == m_exchange) drop();
}

void HttpConnection::write(const HttpServerResponse& response) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    bool hasType = false;
    for (const auto& [k, v] : response.headers) {
        if (lower(k) == "content-type") hasType = true;
        out += k + ": " + v + "\r\n";
    }
    if (!hasType && !response.body.empty()) out += "Content-Type: application/octet-stream\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    out += response.body;
    m_socket->write(out.data(), static_cast<qint64>(out.size()));
    if (m_record) m_standIn.control.recordAnswer(m_request.recordId, response.status);
    // disconnectFromHost still sends the pending answer before closing, unlike the abort in
    // drop().
    if (m_closeAfter) {
        m_phase = Phase::closed;
        m_socket->disconnectFromHost();
    }
}

void HttpConnection::cut() {
    // m_request stays set after its answer, so an idle connection that last carried a control
    // request is spared too.
    if (m_request.path.rfind("/__control", 0) == 0) return;
    drop();
}

void HttpConnection::drop() {
    if (m_phase == Phase::closed) return;
    if (m_record) m_standIn.control.recordDropped(m_request.recordId);
    // Set before abort, so that anything the closing socket triggers finds the exchange already
    // over.
    m_phase = Phase::closed;
    m_answered = true;
    m_sink.reset();
    m_socket->abort();
    m_socket->deleteLater();
}

}  // namespace orvane::localcloud
