// Round trips of the cloud client against the local stand-in: client-side time beside the
// stand-in's own processing time (from its request record), so the client's overhead shows.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "cloud/backend.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
using Json = nlohmann::ordered_json;

namespace {

// Runs `op` `rounds` times; prints the median client time and the median server time of
// the requests whose path starts with `path`.
void measure(test::LocalCloud& cloud, const char* label, const std::string& path, int rounds,
             const std::function<void()>& op) {
    std::vector<double> client;
    // Forgets earlier requests, so that the server figures cover only the rounds below.
    cloud.clearRequests();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        // Nanoseconds to milliseconds, the unit of the server figures beside it.
        client.push_back(t.nsecsElapsed() / 1e6);
    }
    // One round may send several matching requests or none, so this list need not be as long as
    // the client's. Records without a serverMs are left out of both the median and the printed
    // count.
    std::vector<double> server;
    for (const auto& r : cloud.requests(path))
        if (r.contains("serverMs")) server.push_back(r["serverMs"].get<double>());
    // Takes its argument by value, so sorting leaves the caller's list alone. For an even count it
    // returns the upper of the two middle values: with 20 rounds, the eleventh smallest. An empty
    // list gives 0.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-34s client %8.2f ms   server %8.2f ms   requests %zu\n", label, median(client), median(server),
                server.size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::LocalCloud cloud;
    // Declared before the account, so the folder is removed only after the account has been
    // destroyed.
    QTemporaryDir data;
    cloud.createUser("bench@example.com", "secret1");
    Account account(Environment::named("local"), data.path().toStdString(), std::make_shared<FakeSecretProtector>());

    measure(cloud, "sign-in", "/identitytoolkit", 20,
            [&] { test::await(account.signIn("bench@example.com", "secret1")); });

    // 100 callers wanting a token at once: one refresh.
    cloud.script("identity.expiresIn", "60");
    // Signs in again after the scripted expiry has been set, so that the new token is the one it
    // applies to.
    test::await(account.signIn("bench@example.com", "secret1"));
    // Drops the sign-in's own requests; what is recorded from here on belongs to the burst.
    cloud.clearRequests();
    QElapsedTimer t;
    t.start();
    std::vector<Future<std::string>> waiting;
    // All 100 calls are made before the first is awaited, so they overlap; awaiting each in turn
    // would not test sharing.
    for (int i = 0; i < 100; ++i) waiting.push_back(account.idToken());
    for (auto& f : waiting) test::await(f);
    auto refreshes = cloud.requests("/securetoken");
    // The server column is the first refresh alone, or 0 if there was none. The request count is
    // the figure to watch: 1 means the callers shared a refresh.
    std::printf("%-34s client %8.2f ms   server %8.2f ms   requests %zu\n", "token refresh, 100 callers",
                t.nsecsElapsed() / 1e6, refreshes.empty() ? 0.0 : refreshes[0].value("serverMs", 0.0),
                refreshes.size());

    Backend backend(account);
    measure(cloud, "preferences", "/v1/projects", 30, [&] { test::await(backend.preferences()); });

    // Dereferenced without a check, which relies on the sign-in above having succeeded.
    auto uid = *account.uid();
    // Seconds run from 10 + 0 to 10 + 29, so they always have two digits and every document gets
    // its own creation time.
    for (int i = 0; i < 30; ++i)
        cloud.putDocument("users/" + uid + "/Recording/r" + std::to_string(i),
                          {{"recordingName", {{"stringValue", "Recording " + std::to_string(i)}}},
                           {"fileName", {{"stringValue", "r.wav"}}},
                           {"duration_ms", {{"integerValue", "12000"}}},
                           {"transcription_status", {{"integerValue", "3"}}},
                           {"created_at", {{"timestampValue", "2026-01-01T10:00:" + std::to_string(10 + i) + "Z"}}}});
    measure(cloud, "recentRecordings (30 documents)", "/v1/projects", 30,
            [&] { test::await(backend.recentRecordings()); });
    return 0;
}
