#pragma once

// The real program as the user runs it, on a headless desktop against the local stand-in
// cloud (whose addresses a test::LocalCloud put in this process's environment): its own
// data folder, a local user, the settings process it opens found by its window.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

#include "support/desktop.h"

namespace orvane::test {

class PillProcess {
public:
    static constexpr const char* pillTitle = "^orvane dictation$";
    static constexpr const char* settingsTitle = "^orvane$";

    explicit PillProcess(HeadlessDesktop& desktop);
    ~PillProcess();
    PillProcess(const PillProcess&) = delete;
    PillProcess& operator=(const PillProcess&) = delete;

    QString dataFolder() const;
    QString dataFile(const QString& name) const { return dataFolder() + "/" + name; }
    void writeConfig(const QByteArray& json);
    QProcessEnvironment environment() const;
    // The account the pill signs in by itself at start ("email:password"); empty: none, the
    // user signs in through the settings window.
    void setLocalUser(const QString& user) { m_localUser = user; }

    // Starts the program; without "--selftest" waits until the pill is idle (it opens the
    // settings window then). nullptr when it did not get there within 20 s.
    QProcess* start(const QStringList& args = {});
    // A second start of the program, not waited for.
    QProcess* launchAgain(const QStringList& args = {});
    // Ends the settings processes, as the user closing the window would.
    void closeSettings();
    // Ends every process started here and the settings processes.
    void stopAll();

    int windowCount(const QString& pattern);
    void press(const QString& keys);
    // Presses a shortcut as a fast typist rolls it: all its keys down, the modifiers let go
    // `holdMs` later, its last key `keyAfterMs` after them.
    void pressRolled(const QString& keys, int holdMs, int keyAfterMs);
    QString journalAndTimings() const;
    // The lines of timings.csv, once there are `count` of them (fewer after the wait).
    QStringList waitForTimings(int count, std::chrono::milliseconds wait);

private:
    HeadlessDesktop& m_desktop;
    QTemporaryDir m_appData;
    std::vector<QProcess*> m_started;
    QString m_localUser = QStringLiteral("e2e@orvane.test:e2e-secret");
};

}  // namespace orvane::test
