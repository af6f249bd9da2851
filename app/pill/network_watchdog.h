#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "core/future.h"

namespace orvane {

class DictationController;
class SettingsFollower;

// Every 3 s: during a dictation, checks that the speech service can still be reached (two
// misses in a row: a recording goes on without the connection, the wait for a result ends
// as a network failure, so that the dictation is kept at once); while resting, follows the
// settings files and, after a network failure, tells the controller when the connection is
// back.
class NetworkWatchdog : public QObject {
    Q_OBJECT
public:
    NetworkWatchdog(DictationController& controller, SettingsFollower& follower);

    void start();
    void stop();
    // One look, as the timer takes it.
    Future<void> check();

    static constexpr std::chrono::seconds period{3};
    static constexpr std::chrono::seconds probeTimeout{2};

private:
    Future<void> _checkDictation();
    Future<void> _checkRestored();
    Future<bool> _online();

    DictationController& m_controller;
    SettingsFollower& m_follower;
    QTimer m_timer;
    bool m_checking = false;
    int m_misses = 0;
    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
