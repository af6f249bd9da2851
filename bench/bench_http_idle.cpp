// Idle cost of the event-loop integration: CPU time and wake-ups of this process while
// it holds 20 idle keep-alive connections, next to the same process idle with no client,
// and while a streaming upload waits for its next write. Argument: seconds per phase.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "core/async.h"
#include "net/http_client.h"
#include "support/scripted_server.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

struct Usage {
    double cpuMs = 0;
    long wakeups = 0;  // voluntary context switches
};

Usage usage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(r.ru_utime) + ms(r.ru_stime), r.ru_nvcsw};
}

// Blocks in the event loop (test::await would poll).
Usage idleFor(std::chrono::seconds s) {
    Usage a = usage();
    QEventLoop loop;
    QTimer::singleShot(s, &loop, &QEventLoop::quit);
    loop.exec();
    Usage b = usage();
    return {b.cpuMs - a.cpuMs, b.wakeups - a.wakeups};
}

void print(const char* what, Usage u, std::chrono::seconds s) {
    std::printf("%-44s %10.1f %12ld\n", what, u.cpuMs, u.wakeups);
    (void)s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::chrono::seconds phase(argc > 1 ? std::atoi(argv[1]) : 10);
    test::ScriptedServer server;
    test::await(delay(200ms));

    Usage baseline = idleFor(phase);

    HttpClient client;
    std::vector<Future<HttpResponse>> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(client.get(server.url()));
    for (auto& f : requests) test::await(f);
    int open = server.openConnections();
    Usage pooled = idleFor(phase);
    int stillOpen = server.openConnections();
    int reused = server.connections();
    for (int i = 0; i < 20; ++i) requests[i] = client.get(server.url());
    for (auto& f : requests) test::await(f);
    reused = server.connections() - reused;

    HttpRequest request;
    request.method = "POST";
    request.url = server.url();
    auto upload = client.open(request);
    upload->write("x");
    test::await(delay(200ms));
    Usage paused = idleFor(phase);
    upload->close();
    test::await(upload->response());

    std::printf("idle cost over %lld s per phase\n", static_cast<long long>(phase.count()));
    std::printf("%-44s %10s %12s\n", "", "CPU ms", "wake-ups");
    print("idle Qt process (no client)", baseline, phase);
    char line[128];
    std::snprintf(line, sizeof line, "20 idle keep-alive connections (%d open)", open);
    print(line, pooled, phase);
    print("streaming upload waiting for its next write", paused, phase);
    std::printf("connections still open after the idle phase: %d; new connections for 20 more requests: %d\n",
                stillOpen, reused);
    return 0;
}
