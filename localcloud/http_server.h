#pragma once

#include <QObject>
#include <QTcpServer>

#include "stand_in.h"

namespace orvane::localcloud {

// Listens on loopback only and serves each connection with an HttpConnection.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(StandIn& standIn);

    // Port 0 picks a free one. False when the port cannot be taken.
    bool listen(quint16 port);
    quint16 port() const { return m_port; }
    // Closes the listener for a while, so that new connections are refused; with `cutOpen`
    // the open connections are broken too (but for the control interface's own), as a lost
    // network breaks them.
    void refuseFor(int ms, bool cutOpen);

private:
    StandIn& m_standIn;
    QTcpServer m_server;
    quint16 m_port = 0;
};

}  // namespace orvane::localcloud
