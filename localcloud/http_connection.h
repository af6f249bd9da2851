#pragma once

#include <QObject>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <string>

#include "control.h"
#include "http_exchange.h"
#include "stand_in.h"

namespace orvane::localcloud {

// One HTTP/1.1 connection: reads requests one after the other (keep-alive), their bodies
// with Content-Length or chunked transfer encoding incrementally, hands each body chunk to
// the route as it arrives, and writes each answer once the route gives it. Applies the
// injected faults and keeps the request record.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, StandIn& standIn);

    // Used by the responder of the current exchange.
    void answer(quint64 exchange, HttpServerResponse response);
    void dropExchange(quint64 exchange);
    bool answered(quint64 exchange) const { return exchange != m_exchange || m_answered; }
    // Breaks the connection, as a lost network does, unless it serves the control interface.
    void cut();

private:
    enum class Phase {
        head,
        body,
        waiting,
        closed
    };
    enum class ChunkPhase {
        size,
        data,
        dataEnd,
        trailer
    };

    void process();
    bool readHead();
    void startExchange();
    void readBody();
    void deliver(std::string bytes);
    void bodyDone();
    void write(const HttpServerResponse& response);
    void drop();

    QTcpSocket* m_socket;
    StandIn& m_standIn;
    QByteArray m_buffer;
    Phase m_phase = Phase::head;
    HttpServerRequest m_request;
    bool m_record = true;
    bool m_chunked = false;
    long long m_remaining = 0;
    ChunkPhase m_chunkPhase = ChunkPhase::size;
    long long m_chunkLeft = 0;
    std::string m_chunkData;
    long long m_bodyBytes = 0;
    std::shared_ptr<BodySink> m_sink;
    std::optional<Fault> m_fault;
    bool m_faultAnswers = false;
    std::shared_ptr<Responder> m_responder;
    std::function<void()> m_onBodyDone;
    quint64 m_exchange = 0;
    bool m_answered = false;
    bool m_bodyDone = false;
    bool m_closeAfter = false;
    bool m_processing = false;
};

}  // namespace orvane::localcloud
