// The process entry of orvane_desktop: creates the window of the process kind and hands
// the arguments and the window to the application logic.

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "entry/app_entry.h"
#include "host_window.h"
#include "native_host.h"

namespace {

// A fatal message while the UI toolkit starts (no display, no platform plugin) means the
// window cannot be created: exit with 1 rather than abort.
void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    runner::NativeHost host;
    const QStringList args = host.arguments(argc, argv);

    // The toolkit sees only the program path: the arguments are ours, and a text passed
    // after "--correct" must never be taken for a toolkit option such as "-platform".
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication::setApplicationName(QString::fromLatin1(windowClassName));
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication application(qtArgc, qtArgv);
    application.setQuitOnLastWindowClosed(false);
    host.applicationCreated(application);

    // A second instance hands its start over before any window of its own exists, so that
    // nothing flashes and the other process's window is the only one to be found.
    AppEntry entry(args);
    if (!entry.claimInstance()) return 0;

    const ProcessKind kind = entry.kind();
    QPointer<QWidget> window = runner::createHostWindow(kind);
    if (!window) return 1;
    qInstallMessageHandler(previousHandler);
    // The process ends when its window is destroyed.
    QObject::connect(window, &QObject::destroyed, &application, &QCoreApplication::quit);
    host.decorate(*window, kind);
    if (kind == ProcessKind::pill) runner::showPill(*window);

    const int exitCode = entry.run(window);
    delete window.data();
    return exitCode;
}
