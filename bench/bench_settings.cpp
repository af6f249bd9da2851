// The settings view against the local stand-in: how long from its creation until the four
// loads are applied, how long painting the full list then takes, how long a tap on a local
// choice takes until config.json is written (with the list redrawn), and the process's
// memory while the view's pages and dialog are opened and closed again and again.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "bench_figures.h"
#include "cloud/account.h"
#include "cloud/backend.h"
#include "config/app_config.h"
#include "l10n/l10n.h"
#include "panel/settings/settings_view.h"
#include "panel/settings/shortcut_dialog.h"
#include "panel/settings/texts_by_language_page.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/navigator.h"
#include "panel/shell/panel.h"
#include "panel/shell/row.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;
using Json = nlohmann::ordered_json;

namespace {

// Uses nanoseconds so that fractions of a millisecond survive; elapsed() would give whole
// milliseconds only.
double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Resident memory from the second field of statm, which counts pages; each is taken as 4 kB, so
// 2,500 pages give 10,000 kB. If the file cannot be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Taps the row and waits until a choice sheet shows among the panel's descendants. The result
// belongs to the panel, and is null if the wait ends without one.
ChoiceSheet* openSheet(Panel& panel, SettingsView& view, const QString& row) {
    view.row(row)->click();
    ChoiceSheet* sheet = nullptr;
    test::waitUntil([&] {
        // Only a visible sheet counts, so one that is already hidden but not yet deleted is passed
        // over.
        for (ChoiceSheet* s : panel.findChildren<ChoiceSheet*>())
            if (s->isVisible()) sheet = s;
        return sheet != nullptr;
    });
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin while it is constructed, so this must come first. A
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useLanguage("en");
    test::LocalCloud cloud;
    test::TempDataFolder data;
    const std::string uid = cloud.createUser("bench@example.com", "secret1");
    const Json preferences{{"currency_format", "1.500,50 EUR"},
                           {"gender", "female"},
                           {"closing_formulas", {{"fr", "Bien à vous"}}},
                           {"dictionaries", {{"fr", "Dupont"}, {"nl", "Janssens"}}},
                           {"persistance_period", "period2"}};
    cloud.putDocument("users/" + uid, Backend::toFirestore(Json{{"email", "bench@example.com"},
                                                                {"preferences", preferences}})["mapValue"]["fields"]);
    Account account(Environment::named("local"), data.folder(), std::make_shared<FakeSecretProtector>());
    // Signing in happens before any timer starts, so it is in none of the figures.
    test::await(account.signIn("bench@example.com", "secret1"));
    FakePlatform fakes;
    fakes.recorder->devices = {{"default", "Built-in"}, {"usb-1", "USB headset"}};

    constexpr int rounds = 20;
    std::vector<double> loads, paints;
    // Drops the requests made by signing in, so that the server figure covers only those of the
    // rounds.
    cloud.clearRequests();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        // Made anew in each round and destroyed at its end, so every round pays for construction
        // and loading again; the account and data folder are shared.
        Panel panel(account, std::nullopt, fakes.platform, {});
        panel.navigator()->setAnimated(false);
        panel.resize(420, 1800);
        panel.show();
        auto* view = qobject_cast<SettingsView*>(panel.view());
        test::await(view->loaded());
        loads.push_back(ms(t));
        QElapsedTimer p;
        p.start();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // the timer with nothing to measure.
        panel.repaint();
        paints.push_back(ms(p));
    }
    std::vector<double> server;
    // One value for each request over all rounds, so the median below is for a single request and
    // not the sum of a round's loads.
    for (const Json& r : cloud.requests())
        if (r.contains("serverMs")) server.push_back(r["serverMs"].get<double>());
    std::printf("%-48s %8.2f ms\n", "creation to the four loads applied (median)", median(loads));
    std::printf("%-48s %8.2f ms\n", "  of which the stand-in's own time per request", median(server));
    std::printf("%-48s %8.2f ms\n", "then painting the whole list (median)", median(paints));

    Panel panel(account, std::nullopt, fakes.platform, {});
    panel.navigator()->setAnimated(false);
    panel.resize(420, 1800);
    panel.show();
    auto* view = qobject_cast<SettingsView*>(panel.view());
    test::await(view->loaded());
    std::vector<double> taps;
    for (int i = 0; i < rounds; ++i) {
        // The sheet is opened before the timer starts; only the choice itself is timed.
        ChoiceSheet* sheet = openSheet(panel, *view, "insert_mode");
        QElapsedTimer t;
        t.start();
        // The value alternates, type in round 0 and paste in round 1, so each choice after the
        // first differs from the one before it and is a real change.
        sheet->choose(i % 2 ? QStringLiteral("paste") : QStringLiteral("type"));
        taps.push_back(ms(t));
        QApplication::processEvents();
    }
    std::printf("%-48s %8.2f ms\n", "choice tapped to config.json written, redrawn", median(taps));

    // Opens and closes both text pages and the shortcut dialog once, then frees what they left
    // behind.
    const auto cycle = [&] {
        for (const char* row : {"closing_formulas", "dictionaries"}) {
            view->row(row)->click();
            // finish() below goes to whatever is on top, so the page has to be there first.
            test::waitUntil([&] { return qobject_cast<TextsByLanguagePage*>(panel.navigator()->top()) != nullptr; });
            panel.navigator()->top()->finish();
            QApplication::processEvents();
        }
        view->row("hotkey")->click();
        for (auto* dialog : panel.findChildren<ShortcutDialog*>())
            if (dialog->isVisible()) dialog->reject();
        QApplication::processEvents();
        // processEvents() called outside a running event loop leaves deferred deletions waiting.
        // Without this line closed pages would pile up and look like growth.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // A first cycle outside the measurement takes the allocations that happen once, so the
    // difference shows what repeated cycles add.
    cycle();
    const long before = residentKb();
    for (int i = 0; i < 10; ++i) cycle();
    const long after = residentKb();
    std::printf("%-48s %8ld kB -> %ld kB (%+ld kB)\n", "resident memory, pages opened and closed 10 times", before,
                after, after - before);
    return 0;
}
