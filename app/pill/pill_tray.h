#pragma once

#include <QObject>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace orvane {

// The tray icon of the pill process: a click opens the settings window; its menu offers
// the settings and quitting, in the current language.
class PillTray : public QObject {
    Q_OBJECT
public:
    PillTray();
    ~PillTray() override;

    // Shows the icon (once).
    void show();
    void hide();
    // Rebuilds the menu in the current language.
    void refreshMenu();

signals:
    void settingsWanted();
    void quitWanted();

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
};

}  // namespace orvane
