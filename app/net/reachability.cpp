#include "net/reachability.h"

#include <QTcpSocket>
#include <QUrl>
#include <memory>

#include "core/async.h"

namespace orvane {

Future<bool> Reachability::probe(const std::string& address, std::chrono::milliseconds timeout) {
    const QUrl url(QString::fromStdString(address));
    const int port = url.port(url.scheme() == QLatin1String("http") ? 80 : 443);
    // The answer resumes the awaiting coroutine from inside the socket's own signal: the
    // socket goes on a later turn of the event loop, never in the middle of its emission.
    std::shared_ptr<QTcpSocket> socket(new QTcpSocket(), [](QTcpSocket* s) {
        s->abort();
        s->deleteLater();
    });
    auto promise = std::make_shared<Promise<bool>>();
    QObject::connect(socket.get(), &QTcpSocket::connected, socket.get(), [promise, s = socket.get()] {
        if (!promise->isDone()) promise->set(true);
        s->abort();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, socket.get(), [promise] {
        if (!promise->isDone()) promise->set(false);
    });
    socket->connectToHost(url.host(), quint16(port));
    bool reached = false;
    try {
        reached = co_await withTimeout(promise->future(), timeout, "reachability probe");
    } catch (...) {
        reached = false;
    }
    co_return reached;
}

}  // namespace orvane
