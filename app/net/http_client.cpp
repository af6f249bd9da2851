/*
 * Keeps each transfer in flight in a map keyed by its libcurl handle, and runs them on one
 * connection pool. A request becomes an HttpTransfer, is prepared, joins the loop and then the
 * map, and leaves the map either because libcurl finished it or because it was abandoned. Both
 * ways record the outcome first, which frees the handle, and complete the future later through a
 * queued event. A transfer must therefore be out of the map and out of the pool before it is
 * concluded.
 */
#include "net/http_client.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <unordered_map>

#include "net/curl_multi_loop.h"
#include "net/http_transfer.h"

namespace orvane {

class HttpClient::Impl {
public:
    explicit Impl(std::chrono::milliseconds connectTimeout) : m_connectTimeout(connectTimeout), m_loop(makeLoop()) {}
    ~Impl() { abandonAll(); }

    std::shared_ptr<HttpTransfer> start(HttpRequest request, bool streaming) {
        auto t = std::make_shared<HttpTransfer>(std::move(request), streaming, m_connectTimeout);
        // A request that cannot start fails through its future instead of throwing. Delivering at
        // once is fine here: the caller has no future yet, so nobody can be awaiting it.
        try {
            t->prepare();
            m_loop->add(t->easy());
        } catch (...) {
            t->reject(std::current_exception());
            t->deliver();
            return t;
        }
        m_active.emplace(t->easy(), t);
        // Raw on purpose: a shared pointer stored inside the transfer itself would be a cycle that
        // keeps it alive.
        t->setAbandon([this, raw = t.get()] { abandon(raw); });
        return t;
    }

    void reset() {
        // The loop requires its transfers to be removed before it is destroyed.
        abandonAll();
        m_loop.reset();
        m_loop = makeLoop();
    }

    std::size_t inFlight() const { return m_active.size(); }

private:
    std::unique_ptr<CurlMultiLoop> makeLoop() {
        return std::make_unique<CurlMultiLoop>([this](CURL* easy, CURLcode result) { finished(easy, result); },
                                               [this](CURL* easy) {
                                                   // The loop reports finished transfers before
                                                   // unwatched ones, so this handle may have left the
                                                   // map in the same pass.
                                                   if (auto it = m_active.find(easy); it != m_active.end())
                                                       it->second->peerStopped();
                                               });
    }

    void finished(CURL* easy, CURLcode result) {
        auto node = m_active.extract(easy);
        if (node.empty()) return;
        node.mapped()->conclude(result, false);
        post(std::move(node.mapped()));
    }

    void abandon(HttpTransfer* t) {
        auto node = m_active.extract(t->easy());
        if (node.empty()) return;
        // The handle must leave the pool before conclude frees it. The extracted node keeps the
        // transfer alive meanwhile, even if the caller holds no reference.
        m_loop->remove(t->easy());
        t->conclude(CURLE_OK, true);
        post(std::move(node.mapped()));
    }

    void abandonAll() {
        auto active = std::move(m_active);
        m_active.clear();
        for (auto& [easy, t] : active) {
            m_loop->remove(easy);
            t->conclude(CURLE_OK, true);
            post(std::move(t));
        }
    }

    // Awaiters resume from the event loop, never from inside libcurl or from inside a
    // call on this client: they may start new requests, reset the client or destroy it.
    static void post(std::shared_ptr<HttpTransfer> t) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [t = std::move(t)] { t->deliver(); }, Qt::QueuedConnection);
    }

    std::chrono::milliseconds m_connectTimeout;
    // Owns the transfers while libcurl holds plain pointers to them, so a caller may drop its
    // HttpUpload without ending the exchange.
    std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> m_active;
    std::unique_ptr<CurlMultiLoop> m_loop;
};

HttpClient::HttpClient(std::chrono::milliseconds connectTimeout) : m_impl(std::make_unique<Impl>(connectTimeout)) {}

HttpClient::~HttpClient() = default;

Future<HttpResponse> HttpClient::send(HttpRequest request) {
    return m_impl->start(std::move(request), false)->response();
}

namespace {

// Leaves saveTo empty and timeout zero, so the shorthand calls collect the answer in memory
// without a whole-exchange limit.
HttpRequest request(std::string method, std::string url, HttpHeaders headers, std::string body = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = std::move(headers);
    r.body = std::move(body);
    return r;
}

}  // namespace

Future<HttpResponse> HttpClient::get(std::string url, HttpHeaders headers) {
    return send(request("GET", std::move(url), std::move(headers)));
}

Future<HttpResponse> HttpClient::post(std::string url, std::string body, HttpHeaders headers) {
    return send(request("POST", std::move(url), std::move(headers), std::move(body)));
}

Future<HttpResponse> HttpClient::put(std::string url, std::string body, HttpHeaders headers) {
    return send(request("PUT", std::move(url), std::move(headers), std::move(body)));
}

Future<HttpResponse> HttpClient::patch(std::string url, std::string body, HttpHeaders headers) {
    return send(request("PATCH", std::move(url), std::move(headers), std::move(body)));
}

Future<HttpResponse> HttpClient::del(std::string url, HttpHeaders headers) {
    return send(request("DELETE", std::move(url), std::move(headers)));
}

std::shared_ptr<HttpUpload> HttpClient::open(HttpRequest request) { return m_impl->start(std::move(request), true); }

void HttpClient::reset() { m_impl->reset(); }

std::size_t HttpClient::inFlight() const { return m_impl->inFlight(); }

}  // namespace orvane
