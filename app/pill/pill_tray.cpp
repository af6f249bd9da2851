/*
 * Shows a tray icon and turns its clicks and menu entries into the signals settingsWanted and
 * quitWanted. show() creates the icon, and until then hide() and refreshMenu() do nothing.
 */
#include "pill/pill_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "l10n/l10n.h"
#include "ui/asset_path.h"

namespace orvane {

PillTray::PillTray() = default;

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only declares.
PillTray::~PillTray() = default;

void PillTray::show() {
    if (m_icon) return;
    m_icon = std::make_unique<QSystemTrayIcon>(QIcon(assetPath(QStringLiteral("tray.ico"))));
    m_icon->setToolTip(QStringLiteral("orvane"));
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) emit settingsWanted();
    });
    refreshMenu();
    m_icon->show();
}

void PillTray::hide() {
    if (m_icon) m_icon->hide();
}

void PillTray::refreshMenu() {
    if (!m_icon) return;
    auto menu = std::make_unique<QMenu>();
    const AppLocalizations& t = orvane::tr();
    connect(menu->addAction(t.traySettings()), &QAction::triggered, this, &PillTray::settingsWanted);
    menu->addSeparator();
    connect(menu->addAction(t.pillQuit()), &QAction::triggered, this, &PillTray::quitWanted);
    // The icon does not own its menu, so it is given the new one before the assignment below
    // deletes the old.
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

}  // namespace orvane
