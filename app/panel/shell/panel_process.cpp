#include "panel/shell/panel_process.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "cloud/account.h"
#include "cloud/environment.h"
#include "config/app_config.h"
#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/correction/correction_view.h"
#include "platform/platform.h"

namespace orvane {

namespace {

constexpr QSize minimumSize{400, 520};
constexpr QSize correctionSize{440, 400};

void centreUnderCursor(QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - window.width()) / 2,
                std::max(area.y(), area.y() + (area.height() - window.height()) / 2));
}

void removePlaybackLeftovers() {
    QDir folder(toQString(dataFolder()));
    if (!folder.exists()) return;
    for (const QString& name : folder.entryList({QStringLiteral("ecoute.*")}, QDir::Files)) folder.remove(name);
}

}  // namespace

// The screens are not built yet: the settings window shows the account and where the
// settings live; the correction window is complete.
int runPanel(Platform&, const std::optional<QString>& correctionText, QWidget* window) {
    removePlaybackLeftovers();
    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const std::exception&) {
        // The settings screens show the configuration's error; the defaults stand meanwhile.
    }
    useLanguage(config.uiLanguage());
    if (correctionText) {
        window->resize(correctionSize);
        window->setWindowTitle(orvane::tr().correctionWindowTitle());
    } else {
        window->setMinimumSize(minimumSize);
    }
    centreUnderCursor(*window);
    std::unique_ptr<Account> account;
    try {
        account = std::make_unique<Account>(Environment::named(config.environment()), dataFolder());
    } catch (const std::exception&) {
    }
    auto* layout = new QVBoxLayout(window);
    if (correctionText && account && account->signedIn()) {
        layout->addWidget(new CorrectionView(*account, *correctionText, window));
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
    return QApplication::exec();
}

}  // namespace orvane
