/*
 * Sets up the settings process step by step, then blocks in the event loop. The configuration
 * comes first, because the language and the account's environment are both read from it. The
 * account lives in this function's frame until the loop ends, since the panel keeps only a
 * reference to it.
 */
#include "panel/shell/panel_process.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "cloud/account.h"
#include "cloud/environment.h"
#include "config/app_config.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/correction/correction_view.h"
#include "panel/recordings/playback_file.h"
#include "panel/shell/panel.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/window_fit.h"
#include "platform/platform.h"

namespace orvane {

namespace {

// An upper bound too: windowFit lowers it to the room on the screen, so with 480 pixels of height
// left, 520 becomes 480.
constexpr QSize minimumSize{400, 520};
constexpr QSize correctionSize{440, 400};

}  // namespace

int runPanel(Platform& platform, const std::optional<QString>& correctionText, QWidget* window) {
    PlaybackFile::removeLeftovers(dataFolder());
    AppConfig config;
    try {
        // When loading throws, the assignment never happens and `config` keeps its
        // default-constructed values.
        config = AppConfig::load();
    } catch (const std::exception&) {
        // The settings screens show the configuration's error; the defaults stand meanwhile.
    }
    useLanguage(config.uiLanguage());
    window->setLocale(QLocale());
    applyPanelLook();
    if (correctionText) {
        // An explicit resize makes windowFit start from this size instead of the layout's size
        // hint.
        window->resize(correctionSize);
        window->setWindowTitle(orvane::tr().correctionWindowTitle());
    }
    std::unique_ptr<Account> account;
    try {
        account = std::make_unique<Account>(Environment::named(config.environment()), dataFolder());
    } catch (const std::exception&) {
        account = std::make_unique<Account>(Environment::named(AppConfig().environment()), dataFolder());
    }
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(
        *account, correctionText, platform,
        [](Account& signedIn, const QString& word) -> QWidget* { return new CorrectionView(signedIn, word); }));
    // Sized and centred once its content is in, within the screen at any scaling.
    windowFit::apply(*window, correctionText ? QSize(0, 0) : minimumSize);
    // Set before show(), because changing a window flag hides a window already shown.
    if (correctionText) window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
    if (correctionText) window->activateWindow();
    return QApplication::exec();
}

}  // namespace orvane
