#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients. It parses requests
// (with a length or chunked), records when each body chunk arrived, and answers the way
// the test scripts: canned bytes, garbage, an early close, or nothing at all.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

class ScriptedServer : public QObject {
    Q_OBJECT
public:
    struct Chunk {
        qint64 arrivedNs = 0;  // on the server's clock (elapsedNs())
        QByteArray data;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        std::vector<Chunk> chunks;  // for a chunked body, in order of arrival
        // When the body reached each length: (bytes so far, elapsedNs()), either framing.
        std::vector<std::pair<qint64, qint64>> progress;
        bool chunked = false;
        bool complete = false;
        int connection = 0;  // index of the connection it came on
        QByteArray header(const QByteArray& name) const;
    };

    enum class Behaviour {
        answer,        // send answerFor(request) once the request is complete
        stall,         // read everything, never answer
        closeEarly,    // close the connection once the request head arrived
        garbage,       // answer with bytes that are not HTTP
        stopReading,   // read the head, then leave the body in the socket
        answerAtHead,  // answer as soon as the request head arrived, then keep reading
    };

    ScriptedServer();
    ~ScriptedServer() override;

    std::string url(const std::string& path = "/") const;
    quint16 port() const { return m_server.serverPort(); }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }

    Behaviour behaviour = Behaviour::answer;
    // The bytes sent for a complete request; by default 200 with the body "ok".
    std::function<QByteArray(const Request&)> answerFor;
    // Close the connection right after answering (an answer cut short, for instance).
    bool closeAfterAnswer = false;

    const std::vector<std::shared_ptr<Request>>& requests() const { return m_requests; }
    int connections() const { return m_connections; }
    int openConnections() const;
    // Resumes reading on every connection held by stopReading.
    void resumeReading();

    static QByteArray ok(const QByteArray& body, const QByteArray& extraHeaders = {});

private:
    struct Conn;
    void onConnection();
    void onReadable(Conn* c);
    bool parse(Conn* c);

    QTcpServer m_server;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<Conn>> m_conns;
    std::vector<std::shared_ptr<Request>> m_requests;
    int m_connections = 0;
};

// A listener on 127.0.0.1 that never accepts, with its backlog filled: connecting to it
// neither succeeds nor is refused, it just waits.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;
    std::string url() const;

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

}  // namespace orvane::test
