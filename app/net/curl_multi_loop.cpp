#include "net/curl_multi_loop.h"

#include <utility>
#include <vector>

#include "core/errors.h"

namespace orvane {

void CurlMultiLoop::NotifierDelete::operator()(QSocketNotifier* n) const {
    // The notifier may be the one whose signal is being handled right now: stop it at
    // once (a new socket may reuse the descriptor) and delete it from the event loop.
    n->setEnabled(false);
    n->deleteLater();
}

CurlMultiLoop::CurlMultiLoop(Finished onFinished, Unwatched onUnwatched)
    : m_onFinished(std::move(onFinished)), m_onUnwatched(std::move(onUnwatched)) {
    curlGlobalInit();
    m_multi.reset(curl_multi_init());
    if (!m_multi) throw Error("libcurl could not create a connection pool");
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    // libcurl sizes the pool by the transfers in flight (four each), which closes warm
    // connections as a burst of requests ends; keep a fixed number instead.
    curl_multi_setopt(m_multi.get(), CURLMOPT_MAXCONNECTS, static_cast<long>(maxIdleConnections));
    curl_multi_setopt(m_multi.get(), CURLMOPT_SOCKETFUNCTION, &CurlMultiLoop::onSocket);
    curl_multi_setopt(m_multi.get(), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi.get(), CURLMOPT_TIMERFUNCTION, &CurlMultiLoop::onTimer);
    curl_multi_setopt(m_multi.get(), CURLMOPT_TIMERDATA, this);
}

CurlMultiLoop::~CurlMultiLoop() {
    m_multi.reset();  // closes the pooled connections while the watches still exist
    m_timer.stop();
}

void CurlMultiLoop::add(CURL* easy) {
    CURLMcode rc = curl_multi_add_handle(m_multi.get(), easy);
    if (rc != CURLM_OK) throw Error(std::string("libcurl refused a transfer: ") + curl_multi_strerror(rc));
}

void CurlMultiLoop::remove(CURL* easy) { curl_multi_remove_handle(m_multi.get(), easy); }

int CurlMultiLoop::onSocket(CURL* easy, curl_socket_t s, int what, void* self, void*) {
    auto* loop = static_cast<CurlMultiLoop*>(self);
    loop->watch(s, what);
    if (what == CURL_POLL_REMOVE && easy) loop->m_unwatched.push_back(easy);
    return 0;
}

int CurlMultiLoop::onTimer(CURLM*, long ms, void* self) {
    auto* loop = static_cast<CurlMultiLoop*>(self);
    if (ms < 0)
        loop->m_timer.stop();
    else
        loop->m_timer.start(static_cast<int>(ms));
    return 0;
}

void CurlMultiLoop::watch(curl_socket_t s, int what) {
    if (what == CURL_POLL_REMOVE) {
        m_watches.erase(s);
        return;
    }
    Watch& w = m_watches[s];
    auto ensure = [this, s](Notifier& n, QSocketNotifier::Type type, int event) {
        if (!n) {
            n.reset(new QSocketNotifier(s, type));
            QObject::connect(n.get(), &QSocketNotifier::activated, [this, s, event] { act(s, event); });
        }
    };
    bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead) ensure(w.read, QSocketNotifier::Read, CURL_CSELECT_IN);
    if (wantWrite) ensure(w.write, QSocketNotifier::Write, CURL_CSELECT_OUT);
    if (w.read) w.read->setEnabled(wantRead);
    if (w.write) w.write->setEnabled(wantWrite);
}

void CurlMultiLoop::act(curl_socket_t s, int events) {
    int running = 0;
    curl_multi_socket_action(m_multi.get(), s, events, &running);
    collectFinished();
    auto unwatched = std::move(m_unwatched);
    m_unwatched.clear();
    for (CURL* easy : unwatched) m_onUnwatched(easy);
}

void CurlMultiLoop::collectFinished() {
    // Removing a handle invalidates the messages, so read them all first.
    std::vector<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto& [easy, result] : done) {
        curl_multi_remove_handle(m_multi.get(), easy);
        m_onFinished(easy, result);
    }
}

}  // namespace orvane
