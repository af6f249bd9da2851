// The Kleos page against the local stand-in: from opening the page to its form painted
// (the stand-in's own time beside it), from "Check and save" to the outcome shown (save and
// reload), and the resident memory while the page is opened and closed again and again.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "cloud/backend.h"
#include "l10n/l10n.h"
#include "panel/kleos/kleos_page.h"
#include "panel/shell/navigator.h"
#include "support/local_cloud.h"
#include "support/signed_in_window.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;
using Json = nlohmann::ordered_json;

namespace {

double serverMs(test::LocalCloud& cloud, const std::string& function) {
    std::vector<double> times;
    for (const auto& r : cloud.requests(cloud.functionPath(function)))
        if (r.contains("serverMs")) times.push_back(r["serverMs"].get<double>());
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useLanguage("en");
    test::LocalCloud cloud;
    test::SignedInWindow window(cloud, "bench", 480);
    Backend& backend = window.backend();
    Navigator& navigator = window.navigator();
    test::await(backend.saveKleosSettings({{"kleos_client_id", "demo-client"},
                                           {"kleos_client_secret", "demo-secret"},
                                           {"notification_emails", {"ann@example.com", "bob@example.com"}},
                                           {"dictation_languages", {"fr", "nl"}}}));

    // Opening: the load, the form built, one paint.
    const int rounds = 20;
    std::vector<double> open, save;
    cloud.clearRequests();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        auto* page = new KleosPage(backend);
        auto closed = navigator.push(page);
        test::waitUntil([&] { return page->state() == KleosPage::State::form; });
        navigator.repaint();
        open.push_back(t.nsecsElapsed() / 1e6);
        page->finish();
        QApplication::processEvents();
    }
    std::printf("open to form painted      median %7.2f ms   stand-in getKleosCredentials %6.2f ms\n", median(open),
                serverMs(cloud, "getKleosCredentials"));

    // Saving: the save, the reload, the form built again, one paint.
    auto* page = new KleosPage(backend);
    auto closed = navigator.push(page);
    test::waitUntil([&] { return page->state() == KleosPage::State::form; });
    cloud.clearRequests();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        page->saveButton()->click();
        test::waitUntil([&] { return !page->saving(); });
        navigator.repaint();
        save.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("check and save to outcome median %7.2f ms   stand-in save %6.2f ms, reload %6.2f ms   (%s)\n",
                median(save), serverMs(cloud, "saveKleosCredentials"), serverMs(cloud, "getKleosCredentials"),
                page->messageIsError() ? "error" : "saved");
    page->finish();
    QApplication::processEvents();

    // Memory: the page opened and closed ten times, three times over.
    const auto cycle = [&] {
        for (int i = 0; i < 10; ++i) {
            auto* p = new KleosPage(backend);
            auto gone = navigator.push(p);
            test::waitUntil([&] { return p->state() == KleosPage::State::form; });
            navigator.repaint();
            p->finish();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    cycle();  // warms caches and fonts
    const double before = residentMb();
    cycle();
    const double middle = residentMb();
    cycle();
    const double after = residentMb();
    std::printf("resident memory: %.1f MB, after 10 more openings %.1f MB, after 10 more %.1f MB\n", before, middle,
                after);
    return 0;
}
