#include "pill/network_watchdog.h"

#include "cloud/account.h"
#include "cloud/environment.h"
#include "core/errors.h"
#include "net/reachability.h"
#include "pill/dictation_controller.h"
#include "pill/settings_follower.h"

namespace orvane {

NetworkWatchdog::NetworkWatchdog(DictationController& controller, SettingsFollower& follower)
    : m_controller(controller), m_follower(follower) {
    m_timer.setInterval(std::chrono::milliseconds(period));
    connect(&m_timer, &QTimer::timeout, this, [this] { detach(check()); });
}

void NetworkWatchdog::start() { m_timer.start(); }

void NetworkWatchdog::stop() { m_timer.stop(); }

Future<bool> NetworkWatchdog::_online() {
    // The speech service's host for synchronous transcription.
    Account* account = m_controller.account();
    const std::string host =
        account ? account->environment().speechSyncHost() : Environment::named("production").speechSyncHost();
    return Reachability::probe(host, probeTimeout);
}

Future<void> NetworkWatchdog::check() {
    if (m_checking) co_return;
    m_checking = true;
    if (m_controller.busy()) {
        // failureOf turns an exception into a value, dropped here, so a check that throws still
        // reaches the line that clears m_checking. Otherwise every later tick would return at
        // once.
        co_await m_lifetime.guard(failureOf(_checkDictation()));
    } else {
        m_misses = 0;
        m_follower.follow();
        co_await m_lifetime.guard(failureOf(_checkRestored()));
    }
    m_checking = false;
}

Future<void> NetworkWatchdog::_checkDictation() {
    const bool online = co_await m_lifetime.guard(_online());
    m_misses = online ? 0 : m_misses + 1;
    if (!online) m_controller.connectionLost();
    if (m_misses <= 1) co_return;
    const std::exception_ptr lost =
        std::make_exception_ptr(IoError(IoError::Kind::refused, "the speech service cannot be reached"));
    const Phase phase = m_controller.phase();
    if (phase == Phase::starting || phase == Phase::recording) {
        // The user goes on speaking: the recording continues without the connection.
        m_controller.recordOffline(lost);
    } else if (phase == Phase::processing) {
        m_misses = 0;
        co_await m_lifetime.guard(m_controller.fail(lost));
    }
}

Future<void> NetworkWatchdog::_checkRestored() {
    if (m_controller.phase() != Phase::error || !m_controller.offline()) co_return;
    const bool online = co_await m_lifetime.guard(_online());
    if (m_controller.phase() != Phase::error || !m_controller.offline()) co_return;
    if (online)
        m_controller.connectionRestored();
    else
        m_controller.connectionLost();
}

}  // namespace orvane
