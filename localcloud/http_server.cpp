/*
 * Accepts loopback connections and gives each socket an HttpConnection, which that socket owns;
 * refuseFor closes the listener and reopens it later on the port saved by listen, which must have
 * succeeded first.
 */
#include "http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include "http_connection.h"

namespace orvane::localcloud {

HttpServer::HttpServer(StandIn& standIn) : m_standIn(standIn) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (auto* socket = m_server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            new HttpConnection(socket, m_standIn);
        }
    });
}

bool HttpServer::listen(quint16 port) {
    if (!m_server.listen(QHostAddress::LocalHost, port)) return false;
    m_port = m_server.serverPort();
    return true;
}

void HttpServer::refuseFor(int ms, bool cutOpen) {
    m_server.close();
    // Each connection is the child of its socket, a child of the listener.
    if (cutOpen)
        for (HttpConnection* connection : m_server.findChildren<HttpConnection*>()) connection->cut();
    // Uses m_port rather than the requested port, which may have been 0, so clients find the same
    // address again.
    QTimer::singleShot(ms, this, [this] { m_server.listen(QHostAddress::LocalHost, m_port); });
}

}  // namespace orvane::localcloud
