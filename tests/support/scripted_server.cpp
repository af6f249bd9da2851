/*
 * Serves HTTP on loopback through the Qt event loop, so the test must keep that loop running. Each
 * connection has a `Conn` that buffers its bytes, and `parse()` moves it one step at a time from
 * head through body or chunks to the answer chosen by `behaviour`. A request is recorded as soon
 * as its head is parsed and filled in afterwards, so a test can watch it while its body is still
 * arriving. Separately, `FullBacklogListener` uses raw sockets to provide an address where
 * connecting hangs.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace orvane::test {

// Names compare without regard to case; the first match wins, and an absent header gives an empty
// value.
QByteArray ScriptedServer::Request::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

struct ScriptedServer::Conn {
    enum class State {
        head,
        body,
        chunkSize,
        chunkData,
        trailer,
        done
    };
    QPointer<QTcpSocket> socket;
    int index = 0;
    QByteArray buffer;
    State state = State::head;
    // Bytes still expected of the body, or the size of the current chunk.
    qint64 remaining = 0;
    // While set, onReadable() leaves arriving bytes in the socket.
    bool holding = false;
    std::shared_ptr<Request> request;
};

ScriptedServer::ScriptedServer() {
    m_clock.start();
    // Port 0 lets the system choose a free one, which port() reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test server could not listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedServer::onConnection);
}

ScriptedServer::~ScriptedServer() {
    for (auto& c : m_conns)
        if (c->socket) c->socket->abort();
}

std::string ScriptedServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

int ScriptedServer::openConnections() const {
    // Entries stay in `m_conns` after a disconnect, so the socket's state has to be checked.
    int n = 0;
    for (auto& c : m_conns)
        if (c->socket && c->socket->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

QByteArray ScriptedServer::ok(const QByteArray& body, const QByteArray& extraHeaders) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" +
           body;
}

void ScriptedServer::resumeReading() {
    for (auto& c : m_conns) {
        if (!c->holding || !c->socket) continue;
        c->holding = false;
        // A size of 0 lifts the limit set in onConnection().
        c->socket->setReadBufferSize(0);
        Conn* raw = c.get();
        // Data already waiting in the socket may bring no new readyRead, so a read is queued
        // explicitly. The raw pointer stays valid because entries are not removed from `m_conns`
        // while the server lives.
        QMetaObject::invokeMethod(
            this, [this, raw] { onReadable(raw); }, Qt::QueuedConnection);
    }
}

void ScriptedServer::onConnection() {
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        auto c = std::make_unique<Conn>();
        c->socket = s;
        c->index = m_connections++;
        s->setParent(this);
        // Caps what Qt takes from the kernel, so a large upload fills the kernel's buffers and the
        // client's sending stalls. It is applied on acceptance, so `behaviour` must be set before
        // the client connects.
        if (behaviour == Behaviour::stopReading) s->setReadBufferSize(4096);
        Conn* raw = c.get();
        connect(s, &QTcpSocket::readyRead, this, [this, raw] { onReadable(raw); });
        m_conns.push_back(std::move(c));
    }
}

void ScriptedServer::onReadable(Conn* c) {
    if (!c->socket || c->holding) return;
    c->buffer += c->socket->readAll();
    // One read can hold several steps, even several requests; parsing goes on until bytes are
    // missing or the connection is finished with.
    while (parse(c)) {
    }
}

// Consumes what it can from the connection's buffer; returns whether to go on.
bool ScriptedServer::parse(Conn* c) {
    using State = Conn::State;
    auto finish = [&] {
        c->request->complete = true;
        // Back to the head state, so the next request on a kept-alive connection is parsed as a
        // new one.
        c->state = State::head;
        switch (behaviour) {
        case Behaviour::answer:
        case Behaviour::stopReading:
            // The answer is built only now, so `answerFor` sees the complete body.
            c->socket->write(answerFor ? answerFor(*c->request) : ok("ok"));
            if (closeAfterAnswer) {
                c->socket->disconnectFromHost();
                return false;
            }
            break;
        case Behaviour::garbage:
            c->socket->write("\x16\x03\x01 this is not HTTP at all\r\n\r\n");
            c->socket->disconnectFromHost();
            break;
        case Behaviour::stall:
        case Behaviour::closeEarly:
        case Behaviour::answerAtHead: break;
        }
        return true;
    };
    switch (c->state) {
    case State::head: {
        int end = c->buffer.indexOf("\r\n\r\n");
        // The head is incomplete; the bytes stay in the buffer until more arrive.
        if (end < 0) return false;
        QByteArray head = c->buffer.left(end);
        c->buffer.remove(0, end + 4);
        auto r = std::make_shared<Request>();
        r->connection = c->index;
        QList<QByteArray> lines = head.split('\n');
        // "GET /x HTTP/1.1" gives the method "GET" and the target "/x"; value() returns an empty
        // string for a missing part.
        QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r->method = first.value(0);
        r->target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            int colon = lines[i].indexOf(':');
            if (colon > 0) r->headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        r->chunked = r->header("Transfer-Encoding").toLower() == "chunked";
        c->request = r;
        m_requests.push_back(r);
        if (behaviour == Behaviour::closeEarly) {
            c->socket->abort();
            return false;
        }
        if (behaviour == Behaviour::answerAtHead) {
            // At this point `answerFor` sees the method, target and headers, but an empty body and
            // `complete` false.
            c->socket->write(answerFor ? answerFor(*r) : ok("ok"));
            if (closeAfterAnswer) {
                c->socket->disconnectFromHost();
                return false;
            }
        }
        if (behaviour == Behaviour::stopReading) {
            c->holding = true;
            // The state for the body is prepared before pausing, so resumeReading() continues
            // exactly behind the head.
            c->state = r->chunked ? State::chunkSize : State::body;
            c->remaining = r->header("Content-Length").toLongLong();
            return false;
        }
        if (r->chunked) {
            c->state = State::chunkSize;
            return true;
        }
        // A missing Content-Length converts to 0, so the body step finishes the request at once.
        c->remaining = r->header("Content-Length").toLongLong();
        c->state = State::body;
        return true;
    }
    case State::body: {
        qint64 n = std::min<qint64>(c->remaining, c->buffer.size());
        c->request->body += c->buffer.left(n);
        c->buffer.remove(0, n);
        // With a length of 10 arriving as 4 and then 6 bytes, this records the totals 4 and 10,
        // each with its time.
        if (n > 0) c->request->progress.emplace_back(c->request->body.size(), elapsedNs());
        c->remaining -= n;
        if (c->remaining > 0) return false;
        return finish();
    }
    case State::chunkSize: {
        int end = c->buffer.indexOf("\r\n");
        if (end < 0) return false;
        QByteArray line = c->buffer.left(end);
        c->buffer.remove(0, end + 2);
        int semi = line.indexOf(';');
        if (semi >= 0) line.truncate(semi);
        // Sizes are hexadecimal and any extension after ";" is cut off: "1a;x" gives 26. A size of
        // 0 marks the end of the chunks.
        c->remaining = line.trimmed().toLongLong(nullptr, 16);
        c->state = c->remaining == 0 ? State::trailer : State::chunkData;
        return true;
    }
    case State::chunkData: {
        // Waits for the whole chunk plus its closing CRLF, so `arrivedNs` is the time the chunk
        // was complete, not when its first byte came.
        if (c->buffer.size() < c->remaining + 2) return false;
        Chunk chunk{elapsedNs(), c->buffer.left(c->remaining)};
        c->buffer.remove(0, c->remaining + 2);
        c->request->body += chunk.data;
        c->request->progress.emplace_back(c->request->body.size(), chunk.arrivedNs);
        c->request->chunks.push_back(std::move(chunk));
        c->state = State::chunkSize;
        return true;
    }
    case State::trailer: {
        int end = c->buffer.indexOf("\r\n");
        if (end < 0) return false;
        c->buffer.remove(0, end + 2);
        if (end > 0) return true;  // a trailer field
        return finish();
    }
    case State::done: return false;
    }
    return false;
}

FullBacklogListener::FullBacklogListener() {
    // The address has port 0, so bind() picks a free port and getsockname() writes it back into
    // `addr`, which the connects below reuse.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("could not open a loopback listener");
    m_port = ntohs(addr.sin_port);
    // Connect until a connection no longer completes: the accept queue is then full and
    // the kernel drops further connection requests without refusing them.
    for (int i = 0; i < 64; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        // Kept open until destruction, because these connections are what occupies the queue.
        m_fillers.push_back(fd);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        pollfd p{fd, POLLOUT, 0};
        // A loopback connect normally completes at once; 200 ms without an event means the queue
        // is full and the goal is reached.
        if (::poll(&p, 1, 200) == 0) return;
    }
    throw std::runtime_error("could not fill the listener's backlog");
}

FullBacklogListener::~FullBacklogListener() {
    for (int fd : m_fillers) ::close(fd);
    if (m_listener >= 0) ::close(m_listener);
}

std::string FullBacklogListener::url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

}  // namespace orvane::test
