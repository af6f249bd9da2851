/*
 * Starts one of two processes chosen from the command line: the settings panel, or the pill that
 * runs dictation. runApp creates the platform services and passes them, with the window, to
 * runPanel or runPill, which take an instance lock so that a second start brings up the panel
 * instead of a second copy. Both then build their content, block in the Qt event loop and return
 * its exit code. The platform object lives in runApp's frame, so it outlasts the controller built
 * on it.
 */
#include "pill/app_entry.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "cloud/account.h"
#include "cloud/environment.h"
#include "core/data_folder.h"
#include "core/entry_arguments.h"
#include "panel/correction_window.h"
#include "pill/dictation_controller.h"
#include "pill/panel_launcher.h"
#include "platform/platform.h"
#include "settings/app_config.h"
#include "settings/l10n.h"

namespace orvane {

namespace {

std::string lockFor(const char* instance) {
    return InstanceLock::lockName(instance, dataFolder().string());
}

// Uses the screen holding the cursor, else the primary one, and leaves the window alone when there
// is none. A 440 x 400 window in a 1920 x 1040 area at the origin goes to (740, 320). A window
// taller than the area would get a y above it; the maximum keeps its top edge reachable.
void centreUnderCursor(QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - window.width()) / 2,
                std::max(area.y(), area.y() + (area.height() - window.height()) / 2));
}

// The settings process. Its screens are not built yet: it shows the account and where the
// settings live; the correction window is complete.
int runPanel(Platform& platform, const std::optional<QString>& correctionText, QWidget* window) {
    // A correction window skips the lock, so it can open while a settings panel is running.
    if (!correctionText && !platform.instanceLock->acquire(lockFor("panel"))) {
        platform.settingsWindow->show();
        return 0;
    }
    QDir folder(toQString(dataFolder()));
    // The listing is not recursive: matching files in subfolders stay.
    if (folder.exists()) {
        for (const QString& name : folder.entryList({QStringLiteral("ecoute.*")}, QDir::Files))
            folder.remove(name);
    }
    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const std::exception&) {
        // The settings screens show the configuration's error; the defaults stand meanwhile.
    }
    useLanguage(config.uiLanguage());
    if (correctionText) {
        window->resize(440, 400);
        window->setWindowTitle(orvane::tr().correctionWindowTitle());
    }
    // Comes after the resize, because the position is computed from the window's size.
    centreUnderCursor(*window);
    std::unique_ptr<Account> account;
    // A failure leaves the account null, which the code below treats as signed out.
    try {
        account = std::make_unique<Account>(Environment::named(config.environment()), dataFolder());
    } catch (const std::exception&) {
    }
    auto* layout = new QVBoxLayout(window);
    // A correction asked for while signed out falls through to the plain account text.
    if (correctionText && account && account->signedIn()) {
        auto* view = new CorrectionWindow(*account, *correctionText, window);
        layout->addWidget(view);
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
        window->activateWindow();
    } else {
        QString text = QStringLiteral("orvane %1\n\n").arg(QStringLiteral(ORVANE_VERSION));
        if (account && account->signedIn())
            text += QString::fromStdString(account->email().value_or(account->uid().value_or("")));
        else
            text += orvane::tr().accountSignedOut();
        text += QStringLiteral("\n\n") + toQString(AppConfig::file());
        auto* label = new QLabel(text, window);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        window->show();
    }
    QPointer<QWidget> guard(window);
    const int code = QApplication::exec();
    return code;
}

int runPill(Platform& platform, bool selfTest, QWidget* window) {
    if (!platform.instanceLock->acquire(lockFor("pill"))) {
        // Done before the launch, so that the permission is in place when the new process shows
        // its window.
        platform.keys->allowAnyForegroundWindow();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--panel")});
        return 0;
    }
    try {
        platform.hotkeys->unregisterAll();
    } catch (const std::exception&) {
    }
    ProcessPanelLauncher panels;
    auto controller = std::make_unique<DictationController>(
        window, DictationController::Dependencies{platform, panels, {}}, selfTest);
    controller->onQuit = [](int code) { QCoreApplication::exit(code); };
    detach(controller->_init());
    const int code = QApplication::exec();
    // Destroyed here, while the launcher and the platform it was given still exist.
    controller.reset();
    return code;
}

}  // namespace

int runApp(const QStringList& args, QWidget* window) {
    const EntryArguments arguments = EntryArguments::parse(args);
    Platform platform = createPlatform();
    if (arguments.kind == ProcessKind::settings) return runPanel(platform, arguments.correctionText, window);
    return runPill(platform, arguments.selfTest, window);
}

}  // namespace orvane
