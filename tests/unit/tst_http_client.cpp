/*
 * Exercises HttpClient over real loopback connections against a ScriptedServer whose behaviour and
 * answers each test sets beforehand. Requests go out whole through send, get or post, or piecewise
 * through open, whose upload handle takes writes until it is closed and hands out the response as
 * a future. The tests wait with await or waitUntil, then compare what the client returned with
 * what the server recorded. Failures are sorted by IoError kind through failureKind, and inFlight
 * is read to see that ended transfers are no longer counted. Connection refusal, connect time-outs
 * and TLS use other listeners.
 */
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/async.h"
#include "net/http_client.h"
#include "support/scripted_server.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using Behaviour = ScriptedServer::Behaviour;

// Test data columns and QFETCH need a metatype for these enums, and the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(IoError::Kind)

namespace {

// The error kind the future failed with; fails the test when it did not fail that way.
IoError::Kind failureKind(const Future<HttpResponse>& f, std::chrono::milliseconds limit = 30s) {
    // Only IoError is translated. Any other exception, including the one thrown below after a
    // success, leaves the function and fails the test.
    try {
        await(f, limit);
    } catch (const IoError& e) {
        return e.kind();
    }
    throw std::runtime_error("the exchange did not fail with an I/O error");
}

// Letters repeat every 26 bytes, but i / 4096 shifts each 4096-byte block. At i = 4096 the sum is
// 28672 + 1, which is 21 modulo 26, so that block starts with 'v' where the first starts with 'a'.
// Neighbouring blocks therefore differ, and a lost or swapped block shows up in a comparison.
std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return s;
}

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string,
// not as an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A port on 127.0.0.1 with nothing listening.
std::string closedPortUrl() {
    QTcpServer probe;
    // Port 0 lets the system choose a free port. It has to be read before close(), since a server
    // that is not listening reports port 0.
    probe.listen(QHostAddress::LocalHost, 0);
    auto port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void methodsHeadersAndBodies_data();
    void methodsHeadersAndBodies();
    void responseHeaderLookupIgnoresCase();
    void connectionsAreKeptAlive();
    void streamedChunksLeaveAtOnce();
    void slowPeerQueuesWrites();
    void refusalWhileStreamingEndsTheUpload();
    void ioFailures_data();
    void ioFailures();
    void connectTimeout();
    void resetAbandonsEveryTransfer();
    void awaiterMayUseOrDestroyTheClient();
    void destroyingTheClientAbandonsTransfers();
    void downloadToFile();
    void failedDownloadRemovesTheFile();
    void largeBodies();
    void badRequestsFailClearly();
    void tlsCertificatesAreVerified();
};

void TestHttpClient::methodsHeadersAndBodies_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("GET") << "GET" << QByteArray() << 200;
    QTest::newRow("POST") << "POST" << QByteArray("{\"a\":1}") << 201;
    QTest::newRow("POST empty") << "POST" << QByteArray() << 200;
    QTest::newRow("PUT") << "PUT" << QByteArray("put body") << 200;
    QTest::newRow("PATCH") << "PATCH" << QByteArray("patch body") << 200;
    QTest::newRow("DELETE") << "DELETE" << QByteArray() << 204;
    // A 503 must come back as an ordinary response: HTTP error statuses are not exceptions here.
    QTest::newRow("status is an answer") << "GET" << QByteArray() << 503;
}

void TestHttpClient::methodsHeadersAndBodies() {
    QFETCH(QString, method);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    ScriptedServer server;
    // Echoes method, body and token, so one answer proves what arrived. A 204 must carry no body,
    // hence the empty one. The answer is built by hand, and its Content-Length has to match the
    // body or the client would wait for more or cut it short.
    server.answerFor = [status](const ScriptedServer::Request& r) {
        QByteArray answerBody = status == 204 ? QByteArray() : r.method + " " + r.body;
        return "HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\nX-Echo: " + r.header("X-Token") +
               "\r\nContent-Length: " + QByteArray::number(answerBody.size()) + "\r\n\r\n" + answerBody;
    };
    HttpClient client;
    HttpRequest request;
    request.method = method.toStdString();
    request.url = server.url("/path?q=1");
    request.headers = {{"X-Token", "abc"}, {"Content-Type", "application/json"}};
    request.body = body.toStdString();
    HttpResponse response = await(client.send(request));

    QCOMPARE(response.status, status);
    QCOMPARE(response.header("X-Echo"), std::string("abc"));
    if (status != 204) QCOMPARE(QByteArray::fromStdString(response.body), method.toLatin1() + " " + body);
    QCOMPARE(server.requests().size(), 1u);
    const auto& seen = *server.requests()[0];
    QCOMPARE(seen.method, method.toLatin1());
    QCOMPARE(seen.target, QByteArray("/path?q=1"));
    QCOMPARE(seen.body, body);
    // An Expect header would ask the server for an interim answer before the body is sent, which
    // costs a round trip.
    QVERIFY(seen.header("Expect").isEmpty());
    QVERIFY(!seen.chunked);
    // GET and DELETE have no body in this table, so no length is demanded of them. The "POST
    // empty" row does pass here and must send Content-Length: 0.
    if (method != "GET" && method != "DELETE") {
        QCOMPARE(seen.header("Content-Length"), QByteArray::number(body.size()));
        QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    }
    QCOMPARE(client.inFlight(), 0u);
}

void TestHttpClient::responseHeaderLookupIgnoresCase() {
    ScriptedServer server;
    server.answerFor = [](const ScriptedServer::Request&) {
        return ScriptedServer::ok("", "content-TYPE: text/plain\r\nSet-Cookie: a\r\nSet-Cookie: b\r\n");
    };
    HttpClient client;
    HttpResponse response = await(client.post(server.url(), "x"));
    QCOMPARE(response.header("Content-Type"), std::string("text/plain"));
    // With a repeated header the lookup returns the first value, while the list keeps both. A
    // missing header reads as an empty string, so the lookup can't tell it from an empty one.
    QCOMPARE(response.header("set-cookie"), std::string("a"));
    QCOMPARE(response.header("Missing"), std::string());
    QCOMPARE(response.headers.size(), 4u);  // Content-Length, content-TYPE, Set-Cookie x2
    QVERIFY2(server.requests()[0]->header("Content-Type").isEmpty(), "a body without a type is sent untyped");
}

void TestHttpClient::connectionsAreKeptAlive() {
    ScriptedServer server;
    HttpClient client;
    // Each exchange is awaited before the next begins, so the one connection is idle and can be
    // reused. Requests running side by side would not show this.
    for (int i = 0; i < 3; ++i) QCOMPARE(await(client.get(server.url())).status, 200);
    QCOMPARE(server.connections(), 1);
}

void TestHttpClient::streamedChunksLeaveAtOnce() {
    ScriptedServer server;
    HttpClient client;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/stream");
    request.headers = {{"Content-Type", "audio/pcm"}};
    request.body = "head:";
    // The total length is unknown at this point, so the body goes out chunked. The request's own
    // body is sent as the first chunk without waiting for a write.
    auto upload = client.open(request);
    QVERIFY(waitUntil([&] { return !server.requests().empty() && !server.requests()[0]->chunks.empty(); }));
    const auto& seen = *server.requests()[0];
    QVERIFY(seen.chunked);
    QVERIFY(seen.header("Content-Length").isEmpty());
    QVERIFY(seen.header("Expect").isEmpty());

    // Each chunk reaches the server long before the next one is written.
    const int count = 10;
    for (int i = 0; i < count; ++i) {
        std::string chunk = "chunk" + std::to_string(i) + ";";
        // Taken before the write, so the difference to the arrival time covers the client's whole
        // delay. Both times come from the server's clock.
        qint64 writtenNs = server.elapsedNs();
        upload->write(chunk);
        // The initial body already counts as one chunk, so after write i there must be i + 2: two
        // after chunk0, eleven after chunk9. Writes merged into one chunk would miss this count.
        QVERIFY(waitUntil([&] { return seen.chunks.size() == std::size_t(i + 2); }, 2s));
        QCOMPARE(seen.chunks.back().data, QByteArray::fromStdString(chunk));
        QVERIFY2(seen.chunks.back().arrivedNs - writtenNs < 200'000'000, "a chunk was held back");
        await(delay(20ms));
    }
    // Nothing but close() ends the body; a pause between writes must not.
    QVERIFY(!seen.complete);
    upload->close();
    HttpResponse response = await(upload->response());
    QCOMPARE(response.status, 200);
    QVERIFY(seen.complete);
    QVERIFY(seen.body.startsWith("head:chunk0;chunk1;"));
    QVERIFY(seen.body.endsWith("chunk9;"));
}

void TestHttpClient::slowPeerQueuesWrites() {
    ScriptedServer server;
    server.behaviour = Behaviour::stopReading;
    HttpClient client;
    HttpRequest request;
    request.method = "PUT";
    request.url = server.url();
    auto upload = client.open(request);
    // 16 MiB go in as 256 pieces of 64 KiB. The writes return although the peer reads nothing;
    // what the sockets can't take stays queued in the client and is counted by pending().
    const std::string body = pattern(16 << 20);
    for (std::size_t at = 0; at < body.size(); at += 64 << 10)
        upload->write(std::string_view(body).substr(at, 64 << 10));
    await(delay(300ms));
    QVERIFY2(upload->pending() > (4u << 20), "a peer that does not read holds the writes back");
    // A stalled reader is not a failure by itself: the exchange stays open and finishes once
    // reading resumes.
    QVERIFY(!upload->response().isReady());
    server.resumeReading();
    upload->close();
    HttpResponse response = await(upload->response());
    QCOMPARE(response.status, 200);
    QCOMPARE(upload->pending(), 0u);
    // Compares the whole body, so pieces lost, doubled or reordered while the queue was full would
    // be noticed.
    QVERIFY(server.requests()[0]->body == QByteArray::fromStdString(body));
}

void TestHttpClient::refusalWhileStreamingEndsTheUpload() {
    ScriptedServer server;
    // The server answers once it has the request head, without waiting for the end of the body.
    server.behaviour = Behaviour::answerAtHead;
    server.answerFor = [](const ScriptedServer::Request&) {
        return QByteArray("HTTP/1.1 401 Unauthorized\r\nContent-Length: 6\r\n\r\ndenied");
    };
    HttpClient client;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url();
    auto upload = client.open(request);
    upload->write("first");
    // The answer arrives while the body is still open: the exchange ends with it.
    HttpResponse response = await(upload->response(), 5s);
    QCOMPARE(response.status, 401);
    QCOMPARE(response.body, std::string("denied"));
    // The exchange is over, so late writes and the close must do nothing. Callers need not check
    // for an early answer before each write.
    upload->write("ignored now");
    upload->close();
    QCOMPARE(client.inFlight(), 0u);
}

void TestHttpClient::ioFailures_data() {
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<IoError::Kind>("kind");
    QTest::addColumn<bool>("streamed");
    QTest::newRow("garbage") << Behaviour::garbage << QByteArray() << IoError::Kind::broken << false;
    QTest::newRow("bad status line") << Behaviour::answer << QByteArray("HTTP/1.1 abc\r\n\r\n") << IoError::Kind::broken
                                     << false;
    QTest::newRow("closed before answering") << Behaviour::closeEarly << QByteArray() << IoError::Kind::broken << false;
    // Announces 100 bytes but sends 9. The status line alone looks like success, so the client has
    // to compare the length before it reports a response.
    QTest::newRow("answer cut short") << Behaviour::answer
                                      << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this")
                                      << IoError::Kind::broken << false;
    QTest::newRow("stalled past the time-out") << Behaviour::stall << QByteArray() << IoError::Kind::timedOut << false;
    QTest::newRow("streamed, closed before answering")
        << Behaviour::closeEarly << QByteArray() << IoError::Kind::broken << true;
    QTest::newRow("streamed, answer cut short")
        << Behaviour::answerAtHead << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this")
        << IoError::Kind::broken << true;
    QTest::newRow("streamed, stalled past the time-out")
        << Behaviour::stall << QByteArray() << IoError::Kind::timedOut << true;
}

void TestHttpClient::ioFailures() {
    QFETCH(Behaviour, behaviour);
    QFETCH(QByteArray, answer);
    QFETCH(IoError::Kind, kind);
    QFETCH(bool, streamed);
    ScriptedServer server;
    server.behaviour = behaviour;
    // An empty answer column leaves the server's default reply in place. For the rows with a text
    // the server must also close: with a short body and an open connection the client would wait
    // for the remaining bytes until its 500 ms limit and report timedOut instead of broken.
    if (!answer.isEmpty()) {
        server.answerFor = [answer](const ScriptedServer::Request&) { return answer; };
        server.closeAfterAnswer = true;
    }
    HttpClient client;
    HttpRequest request;
    request.url = server.url();
    // Far below the 10 s given to failureKind, so a stall is ended by the client's own limit and
    // not by the test's.
    request.timeout = 500ms;
    if (streamed) {
        request.method = "POST";
        auto upload = client.open(request);
        // Leaves the upload unfinished, so the failure must be reported even though the client
        // still has a body to send.
        upload->write("a first chunk");  // and the body stays open
        QCOMPARE(failureKind(upload->response(), 10s), kind);
    } else {
        QCOMPARE(failureKind(client.send(request), 10s), kind);
    }
    QCOMPARE(client.inFlight(), 0u);
}

void TestHttpClient::connectTimeout() {
    // The temporary client lives until the end of the full expression, so it is still there while
    // failureKind waits. Destroyed earlier, it would give aborted instead of refused.
    QCOMPARE(failureKind(HttpClient().get(closedPortUrl())), IoError::Kind::refused);

    FullBacklogListener listener;
    // The constructor argument limits connecting; no request time-out is set here. The lower bound
    // of 250 ms leaves room for timer inaccuracy, and the upper one shows that the 300 ms limit
    // ended the attempt.
    HttpClient client(300ms);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(failureKind(client.get(listener.url()), 10s), IoError::Kind::timedOut);
    QVERIFY(timer.elapsed() >= 250);
    QVERIFY(timer.elapsed() < 5000);
}

void TestHttpClient::resetAbandonsEveryTransfer() {
    ScriptedServer server;
    server.behaviour = Behaviour::stall;
    HttpClient client;
    auto a = client.get(server.url("/a"));
    auto b = client.post(server.url("/b"), "body");
    HttpRequest streamed;
    streamed.method = "POST";
    streamed.url = server.url("/c");
    auto upload = client.open(streamed);
    upload->write("some audio");
    // The same request object starts a second upload, which is the one aborted alone further down.
    auto dropped = client.open(streamed);
    // Waits until all four requests have reached the server, so the abort and the reset hit
    // running exchanges and not ones still connecting.
    QVERIFY(waitUntil([&] { return server.requests().size() == 4; }));
    QCOMPARE(client.inFlight(), 4u);
    // Takes effect before it returns: the count falls from 4 to 3 at once, and the neighbours stay
    // pending.
    dropped->abort();  // one alone
    QCOMPARE(client.inFlight(), 3u);
    QCOMPARE(failureKind(dropped->response()), IoError::Kind::aborted);
    QVERIFY(!a.isReady() && !upload->response().isReady());

    client.reset();
    QCOMPARE(client.inFlight(), 0u);
    // The upload handle still gives its response future after the reset, now failed like the two
    // plain ones.
    for (const auto& f : {a, b, upload->response()}) QCOMPARE(failureKind(f), IoError::Kind::aborted);
    upload->write("after the end");  // harmless
    upload->close();

    // A fresh pool: the next request opens a new connection.
    server.behaviour = Behaviour::answer;
    // Exactly one more connection shows that no old one was reused. The open count of 1 further
    // down shows that the old ones were closed and not merely forgotten.
    int before = server.connections();
    QCOMPARE(await(client.get(server.url())).status, 200);
    QCOMPARE(server.connections(), before + 1);
    QVERIFY(waitUntil([&] { return server.openConnections() == 1; }));
}

namespace {

// Awaits an answer, then uses the same client right away (from its resumption).
Future<int> thenResetAndSend(HttpClient& client, std::string url) {
    // The code after this co_await runs as the answer is delivered, so the reset below comes while
    // the client may still be finishing that transfer. The client is held by reference and must
    // outlive the coroutine.
    HttpResponse first = co_await client.get(url);
    client.reset();
    HttpResponse second = co_await client.get(url);
    auto third = client.get(url);
    // Abandons third before it can finish. The function gives 200 + 200 = 400 only if third fails
    // as aborted; success or another I/O error ends in -1.
    client.reset();
    try {
        co_await third;
    } catch (const IoError& e) {
        if (e.kind() == IoError::Kind::aborted) co_return first.status + second.status;
    }
    co_return -1;
}

Future<int> thenDestroy(std::unique_ptr<HttpClient> client, std::string url) {
    // Started first and left unanswered by the server, so it is still running when the client goes
    // away.
    auto pending = client->get(url + "stall");
    HttpResponse r = co_await client->get(url);
    // This is the smart pointer's reset, which deletes the client, not HttpClient::reset. The
    // coroutine owned it, so nothing may touch the client from here on; pending is a separate
    // future and can still be awaited.
    client.reset();  // destroyed from inside its own completion
    try {
        co_await pending;
    } catch (const IoError& e) {
        if (e.kind() == IoError::Kind::aborted) co_return r.status;
    }
    co_return -1;
}

}  // namespace

void TestHttpClient::awaiterMayUseOrDestroyTheClient() {
    ScriptedServer server;
    server.answerFor = [](const ScriptedServer::Request& r) {
        // An empty array makes the server send nothing, which keeps that one request open while
        // the others are answered.
        return r.target.endsWith("stall") ? QByteArray() : ScriptedServer::ok("ok");
    };
    HttpClient client;
    QCOMPARE(await(thenResetAndSend(client, server.url())), 400);
    QCOMPARE(await(thenDestroy(std::make_unique<HttpClient>(), server.url())), 200);
}

void TestHttpClient::destroyingTheClientAbandonsTransfers() {
    ScriptedServer server;
    server.behaviour = Behaviour::stall;
    auto client = std::make_unique<HttpClient>();
    auto f = client->get(server.url());
    HttpRequest streamed;
    streamed.method = "POST";
    streamed.url = server.url();
    auto upload = client->open(streamed);
    QVERIFY(waitUntil([&] { return server.requests().size() == 2; }));
    // Deletes the client while the upload handle lives on. The handle must then report aborted and
    // ignore write, abort and close, so callers may release the two in either order.
    client.reset();
    QCOMPARE(failureKind(f), IoError::Kind::aborted);
    QCOMPARE(failureKind(upload->response()), IoError::Kind::aborted);
    upload->write("late");
    upload->abort();
    upload->close();
}

void TestHttpClient::downloadToFile() {
    ScriptedServer server;
    const std::string content = pattern(3 << 20);
    server.answerFor = [&](const ScriptedServer::Request&) {
        return ScriptedServer::ok(QByteArray::fromStdString(content));
    };
    QTemporaryDir dir;
    // The braces close the stream, so the old content is on disk before the download starts. The
    // final comparison then shows that it was replaced and not appended to.
    std::filesystem::path file = dir.filePath("model.bin").toStdString();
    { std::ofstream(file) << "old content that is longer than nothing"; }
    HttpClient client;
    HttpRequest request;
    request.url = server.url();
    request.saveTo = file;
    HttpResponse response = await(client.send(request));
    QCOMPARE(response.status, 200);
    // With saveTo set the body goes to the file only; code that reads response.body gets nothing.
    QVERIFY(response.body.empty());
    QVERIFY(readFile(file) == content);
}

void TestHttpClient::failedDownloadRemovesTheFile() {
    ScriptedServer server;
    server.answerFor = [](const ScriptedServer::Request&) {
        // Sends 5000 of the 100000 announced bytes. Closing afterwards makes the transfer fail
        // with a partial file already begun, which must not be left behind to pass for a complete
        // one.
        return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n") + QByteArray(5000, 'x');
    };
    server.closeAfterAnswer = true;
    QTemporaryDir dir;
    std::filesystem::path file = dir.filePath("partial.bin").toStdString();
    HttpClient client;
    HttpRequest request;
    request.url = server.url();
    request.saveTo = file;
    QCOMPARE(failureKind(client.send(request)), IoError::Kind::broken);
    QVERIFY(!std::filesystem::exists(file));

    // Abandoned mid-download: removed as well.
    server.answerFor = [](const ScriptedServer::Request&) {
        return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n") + QByteArray(5000, 'x');
    };
    // The connection now stays open, so the download hangs with 95000 bytes missing until the
    // client gives it up.
    server.closeAfterAnswer = false;
    auto f = client.send(request);
    // The count is 2 because the failed request above is included. Seeing the file exist first
    // matters: otherwise its absence at the end would prove nothing.
    QVERIFY(waitUntil([&] { return server.requests().size() == 2 && std::filesystem::exists(file); }));
    await(delay(100ms));
    client.reset();
    QCOMPARE(failureKind(f), IoError::Kind::aborted);
    // Checked right after the failure is seen, so the file has to be removed by the time the
    // future reports it.
    QVERIFY(!std::filesystem::exists(file));
}

void TestHttpClient::largeBodies() {
    // Declared before the server, whose answer function refers to it, so it outlives that
    // function.
    const std::string big = pattern(20 << 20);
    ScriptedServer server;
    server.answerFor = [&](const ScriptedServer::Request& r) {
        // POST is answered with the number of bytes received, so the client's response confirms
        // the upload, too.
        return ScriptedServer::ok(r.method == "GET" ? QByteArray::fromStdString(big)
                                                    : QByteArray::number(r.body.size()));
    };
    HttpClient client;
    QVERIFY(await(client.get(server.url())).body == big);
    QCOMPARE(await(client.post(server.url(), big)).body, std::to_string(big.size()));
    QVERIFY(server.requests().back()->body == QByteArray::fromStdString(big));

    HttpRequest streamed;
    streamed.method = "POST";
    streamed.url = server.url();
    auto upload = client.open(streamed);
    // 20971520 bytes make 6554 writes, the last one of 1920 bytes because substr stops at the end.
    // Many small writes must give the same body as the single post above.
    for (std::size_t at = 0; at < big.size(); at += 3200) upload->write(std::string_view(big).substr(at, 3200));
    upload->close();
    QCOMPARE(await(upload->response()).body, std::to_string(big.size()));
    QVERIFY(server.requests().back()->body == QByteArray::fromStdString(big));
}

void TestHttpClient::badRequestsFailClearly() {
    HttpClient client;
    HttpRequest request;
    request.method = "BREW";
    request.url = "http://127.0.0.1:1/";
    // send stands inside the macro, so the check holds whether the error is thrown by the call
    // itself or arrives through the future.
    QVERIFY_THROWS_EXCEPTION(Error, await(client.send(request)));
    // The method is put right before the URL is spoiled, so each step has one cause of failure:
    // first the method, then the scheme.
    request.method = "GET";
    request.url = "ftp://127.0.0.1/file";
    QVERIFY_THROWS_EXCEPTION(Error, await(client.send(request)));
    request.url = "http://127.0.0.1:1/";
    request.saveTo = "/nonexistent-folder/file";
    QVERIFY_THROWS_EXCEPTION(IoError, await(client.send(request)));
    QCOMPARE(client.inFlight(), 0u);
}

void TestHttpClient::tlsCertificatesAreVerified() {
    // A TLS server on loopback whose certificate no authority signed.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // fromPath returns a list; value(0) yields a null certificate when nothing was found, where
    // indexing would be out of range.
    tls.setLocalCertificate(QSslCertificate::fromPath(ORVANE_TEST_DATA "/tls/loopback.crt").value(0));
    QFile key(ORVANE_TEST_DATA "/tls/loopback.key");
    QVERIFY(key.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
    QSslServer server;
    server.setSslConfiguration(tls);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Shows that the client got as far as the TLS handshake. Without it, the test would not show
    // that the server was ever reached.
    bool handshakeStarted = false;
    connect(&server, &QSslServer::startedEncryptionHandshake, [&] { handshakeStarted = true; });

    HttpClient client;
    try {
        await(client.get("https://127.0.0.1:" + std::to_string(server.serverPort()) + "/"));
        QFAIL("a certificate nobody vouches for was accepted");
    } catch (const IoError& e) {
        QCOMPARE(e.kind(), IoError::Kind::tls);
        // The kind alone covers other TLS failures as well; the message has to name the
        // certificate as the cause.
        QVERIFY2(std::string(e.what()).find("certificate") != std::string::npos, e.what());
    }
    QVERIFY(handshakeStarted);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
