// Figures of the settings process:
// - the real program ("--panel") on the headless desktop against the local stand-in: start
//   to its window shown, signed out (the sign-in view) and signed in, and its resident
//   memory once shown;
// - the sign-in view in this process on the same desktop: creation to its first painted
//   frame, and a sign-in from the click to the result shown, beside the same request made
//   without the view (the difference is the view's own share).
// Argument: number of runs (default 5).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_figures.h"
#include "cloud/account.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/shell/navigator.h"
#include "panel/shell/panel.h"
#include "panel/signin/sign_in_view.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/desktop.h"
#include "support/local_cloud.h"
#include "support/pill_process.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;
using namespace std::chrono_literals;

namespace {

// Counts the paint events of one widget and its descendants, wherever they come from.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<QWidget*()> watched) : m_watched(std::move(watched)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        QWidget* root = m_watched();
        auto* widget = static_cast<QWidget*>(object);
        if (root && (widget == root || root->isAncestorOf(widget))) ++paints;
        return false;
    }

private:
    std::function<QWidget*()> m_watched;
};

struct ProcessFigures {
    std::vector<double> shownMs, residentMb;
    MemoryParts lastParts;
    std::string lastFiles;
};

// Starts "--panel" `runs` times and waits for its window each time.
ProcessFigures panelStarts(test::HeadlessDesktop& desktop, test::PillProcess& program, int runs) {
    ProcessFigures figures;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QProcess* panel = program.launchAgain({"--panel"});
        if (!desktop.waitForWindow(test::PillProcess::settingsTitle, 20000)) {
            std::printf("  the settings window did not appear\n");
            return figures;
        }
        figures.shownMs.push_back(double(clock.elapsed()));
        QTest::qWait(1000);
        figures.residentMb.push_back(residentMbOf(panel->processId()));
        figures.lastParts = memoryPartsOf(panel->processId());
        figures.lastFiles = describeLargestFiles(panel->processId(), 20);
        program.closeSettings();
    }
    return figures;
}

void realProgram(test::HeadlessDesktop& desktop, int runs) {
    test::PillProcess program(desktop);
    program.writeConfig(R"({"environment": "local"})");
    const ProcessFigures signedOut = panelStarts(desktop, program, runs);
    // The pill signs the local user in and saves the session; the settings process reads it.
    program.start();
    program.stopAll();
    const ProcessFigures signedIn = panelStarts(desktop, program, runs);
    std::printf("real program \"--panel\" on the headless desktop (%d starts each, median)\n", runs);
    std::printf("  start to window shown, sign-in view     %7.1f ms   resident once shown %6.1f MB\n",
                median(signedOut.shownMs), median(signedOut.residentMb));
    std::printf("  start to window shown, signed in        %7.1f ms   resident once shown %6.1f MB\n",
                median(signedIn.shownMs), median(signedIn.residentMb));
    std::printf("    signed out, the last start: %s\n    signed in, the last start: %s\n",
                describe(signedOut.lastParts).c_str(), describe(signedIn.lastParts).c_str());
    std::printf("    signed out, the largest files (MB): %s\n    signed in, the largest files (MB): %s\n",
                signedOut.lastFiles.c_str(), signedIn.lastFiles.c_str());
}

void inProcess(test::LocalCloud& cloud, int runs) {
    test::TempDataFolder folder;
    cloud.createUser("bench@orvane.test", "secret12");
    auto protector = std::make_shared<FakeSecretProtector>();
    FakePlatform fakes;
    std::vector<double> firstFrame, clickToShown, requestAlone;
    for (int i = 0; i < runs; ++i) {
        Account account(Environment::named("local"), dataFolder(), protector);
        QElapsedTimer clock;
        clock.start();
        Panel panel(account, std::nullopt, fakes.platform, {});
        panel.navigator()->setAnimated(false);
        PaintWatch painted([&] { return panel.view(); });
        panel.resize(420, 640);
        panel.show();
        test::waitUntil([&] { return painted.paints > 0; }, 5s);
        firstFrame.push_back(double(clock.nsecsElapsed()) / 1e6);

        auto* view = qobject_cast<SignInView*>(panel.view());
        view->emailField()->setText("bench@orvane.test");
        view->passwordField()->setText("secret12");
        clock.restart();
        view->mainButton()->click();
        // Shown: the signed-in view has replaced the sign-in view and painted.
        PaintWatch shown([&] { return panel.view() != view ? panel.view() : nullptr; });
        test::waitUntil([&] { return shown.paints > 0; }, 10s);
        clickToShown.push_back(double(clock.nsecsElapsed()) / 1e6);
        account.signOut();

        Account bare(Environment::named("local"), dataFolder(), protector);
        clock.restart();
        test::await(bare.signIn("bench@orvane.test", "secret12"));
        requestAlone.push_back(double(clock.nsecsElapsed()) / 1e6);
        bare.signOut();
    }
    std::printf("sign-in view in this process (%d runs, median)\n", runs);
    std::printf("  creation to first painted frame         %7.1f ms\n", median(firstFrame));
    std::printf(
        "  sign-in click to signed-in view painted %7.1f ms   the request alone %6.1f ms   the view's share "
        "%6.1f ms\n",
        median(clickToShown), median(requestAlone), median(clickToShown) - median(requestAlone));
}

}  // namespace

int main(int argc, char** argv) {
    test::HeadlessDesktop desktop;
    desktop.applyToThisProcess();
    QApplication app(argc, argv);
    useLanguage("en");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test::LocalCloud cloud;
    realProgram(desktop, runs);
    inProcess(cloud, runs * 4);
    return 0;
}
