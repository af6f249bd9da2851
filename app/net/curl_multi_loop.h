#pragma once

// One libcurl multi handle (one connection pool) driven by the Qt event loop: a socket
// notifier per direction for every socket libcurl asks us to watch, and one timer for
// libcurl's own deadlines. Nothing polls: with no socket activity and no deadline, the
// loop costs nothing.

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "net/curl_handle.h"

namespace orvane {

class CurlMultiLoop {
public:
    // Called for each transfer that ended, once libcurl has returned and the handle has
    // left the multi handle. It must not call back into this loop's libcurl handle
    // synchronously with anything that could end other transfers (add and remove are fine).
    using Finished = std::function<void(CURL* easy, CURLcode result)>;

    // Connections kept open for reuse once their transfers ended.
    static constexpr int maxIdleConnections = 32;

    // Called, after libcurl returned, for each transfer in flight for which libcurl stopped
    // watching every socket (a paused transfer whose peer stopped talking, for instance).
    using Unwatched = std::function<void(CURL* easy)>;

    CurlMultiLoop(Finished onFinished, Unwatched onUnwatched);
    ~CurlMultiLoop();  // the caller removes its transfers first
    CurlMultiLoop(const CurlMultiLoop&) = delete;
    CurlMultiLoop& operator=(const CurlMultiLoop&) = delete;

    // Throws Error when libcurl refuses the handle.
    void add(CURL* easy);
    void remove(CURL* easy);

private:
    struct NotifierDelete {
        void operator()(QSocketNotifier* n) const;
    };
    using Notifier = std::unique_ptr<QSocketNotifier, NotifierDelete>;
    struct Watch {
        Notifier read;
        Notifier write;
    };

    static int onSocket(CURL* easy, curl_socket_t s, int what, void* self, void* socketp);
    static int onTimer(CURLM* multi, long ms, void* self);
    void watch(curl_socket_t s, int what);
    void act(curl_socket_t s, int events);
    void collectFinished();

    Finished m_onFinished;
    Unwatched m_onUnwatched;
    std::vector<CURL*> m_unwatched;
    // Declared before the multi handle: libcurl reports socket removals and timer changes
    // while the multi handle is cleaned up.
    QTimer m_timer;
    std::unordered_map<curl_socket_t, Watch> m_watches;
    CurlMulti m_multi;
};

}  // namespace orvane
