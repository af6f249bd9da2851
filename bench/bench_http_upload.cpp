// Live-upload latency: 1,000 chunks of 3,200 bytes written into one streaming request,
// the delay from each write to its arrival at a loopback server, p50 and p99, for our
// HttpClient and for Qt's network access manager with a sequential body, in one run.

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/async.h"
#include "net/http_client.h"
#include "support/scripted_server.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// With the pace below, writing alone takes at least 1000 x 5 ms = 5 s per client.
constexpr int chunkCount = 1000;
constexpr int chunkSize = 3200;
constexpr auto pace = 5ms;  // time between writes (real audio: 100 ms per chunk)

// A body of unknown length that grows while the request is in flight.
class GrowingBody : public QIODevice {
public:
    // Opened at once, because a device must be open before it can be read. Data enters through
    // append, not through write.
    GrowingBody() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Adds what QIODevice holds in its own buffer to the bytes still waiting here.
    qint64 bytesAvailable() const override { return m_buffer.size() + QIODevice::bytesAvailable(); }
    // An empty buffer alone is only a pause between chunks; without the m_closed test it would
    // look like the end of the body.
    bool atEnd() const override { return m_closed && m_buffer.isEmpty(); }
    void append(const QByteArray& bytes) {
        m_buffer += bytes;
        emit readyRead();
    }
    void finish() {
        // Set before the signals, so that a reader called directly from them already sees the end.
        m_closed = true;
        emit readChannelFinished();
        emit readyRead();
    }

protected:
    // Hands over at most max bytes and removes them from the front. Empty but still open gives 0,
    // meaning nothing yet; empty and closed gives -1, meaning the end. Mixing up the two would end
    // the upload during a pause.
    qint64 readData(char* data, qint64 max) override {
        qint64 n = std::min<qint64>(max, m_buffer.size());
        if (n == 0 && m_closed) return -1;
        std::memcpy(data, m_buffer.constData(), n);
        m_buffer.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_buffer;
    bool m_closed = false;
};

// All zeros stand for a run without usable measurements.
struct Figures {
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

// Writes the chunks with `write`, then works out when each one had fully arrived.
Figures measure(test::ScriptedServer& server, const std::function<void(const QByteArray&)>& write,
                const std::function<void()>& finish, const std::function<bool()>& done) {
    // Remembered so that a run whose request never arrived is not credited with the previous
    // client's request.
    std::size_t before = server.requests().size();
    QByteArray chunk(chunkSize, 'a');
    std::vector<qint64> writtenNs;
    for (int i = 0; i < chunkCount; ++i) {
        chunk[0] = char('a' + i % 26);
        // Taken from the server's clock, so it can be subtracted from the arrival times, and taken
        // before the write, so that time spent inside the write counts as delay.
        writtenNs.push_back(server.elapsedNs());
        write(chunk);
        test::await(delay(pace));
    }
    finish();
    test::waitUntil(done, 60s);
    if (server.requests().size() <= before) return {};
    const auto& progress = server.requests().back()->progress;
    std::vector<double> delays;
    // Never moves back: the chunk ends only grow, so one pass over the progress list serves all
    // chunks.
    std::size_t p = 0;
    for (int i = 0; i < chunkCount; ++i) {
        // Chunk i is complete once the running byte count reaches this value. For i = 2 that is
        // 9600; with counts of 3200, 8000 and 12800 the third entry completes it. One entry may
        // complete several chunks.
        qint64 end = qint64(i + 1) * chunkSize;
        while (p < progress.size() && progress[p].first < end) ++p;
        // The body arrived only in part; the remaining chunks are left out of the figures.
        if (p == progress.size()) break;
        delays.push_back((progress[p].second - writtenNs[i]) / 1e6);
    }
    if (delays.empty()) return {};
    std::sort(delays.begin(), delays.end());
    // With 1000 delays, 0.50 picks index 500 and 0.99 index 990. The minimum keeps the index
    // inside the list even for q = 1.
    auto at = [&](double q) { return delays[std::min(delays.size() - 1, std::size_t(q * delays.size()))]; };
    return {at(0.50), at(0.99), delays.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::ScriptedServer server;

    HttpClient client;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/ours");
    std::shared_ptr<HttpUpload> upload = client.open(request);
    // The view is made from the chunk's own bytes without copying them. The run is over when the
    // response is ready, and only then does the second client start, so the two never compete.
    Figures ours = measure(
        server, [&](const QByteArray& b) { upload->write(std::string_view(b.constData(), b.size())); },
        [&] { upload->close(); }, [&] { return upload->response().isReady(); });

    QNetworkAccessManager manager;
    // Handed to the manager by address and filled while the request is in flight.
    GrowingBody body;
    QNetworkRequest qrequest(QUrl(QString::fromStdString(server.url("/qt"))));
    qrequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    QNetworkReply* reply = manager.post(qrequest, &body);
    Figures qt = measure(
        server, [&](const QByteArray& b) { body.append(b); }, [&] { body.finish(); },
        [&] { return reply->isFinished(); });

    std::printf("live upload: %d chunks of %d bytes, one every %lld ms, loopback, same process\n", chunkCount,
                chunkSize, static_cast<long long>(pace.count()));
    std::printf("%-34s %10s %10s %10s\n", "write -> arrival", "p50 ms", "p99 ms", "max ms");
    std::printf("%-34s %10.3f %10.3f %10.3f\n", "HttpClient (libcurl, chunked)", ours.p50Ms, ours.p99Ms, ours.maxMs);
    std::printf("%-34s %10.3f %10.3f %10.3f\n", "QNetworkAccessManager (sequential)", qt.p50Ms, qt.p99Ms, qt.maxMs);
    return 0;
}
