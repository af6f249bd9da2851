#include "pill/dictation_keys.h"

#include "config/app_config.h"
#include "core/async.h"
#include "pill/dictation_controller.h"
#include "platform/hotkey_service.h"
#include "platform/key_event.h"

namespace orvane {

namespace {
bool recordingPhase(Phase p) { return p == Phase::starting || p == Phase::recording; }
}  // namespace

DictationKeys::Mode DictationKeys::modeNamed(const std::string& text) {
    if (text == "hold") return Mode::hold;
    if (text == "both") return Mode::both;
    return Mode::toggle;
}

DictationKeys::Mode DictationKeys::mode() const {
    return m_controller.config() ? modeNamed(m_controller.config()->dictationMode()) : Mode::toggle;
}

DictationKeys::DictationKeys(DictationController& controller, HotkeyService& hotkeys)
    : m_controller(controller), m_hotkeys(hotkeys) {
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(holdThreshold);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        if (m_held && m_startedByPress && recordingPhase(m_controller.phase())) m_controller.setHoldHint(true);
    });
    connect(&controller, &DictationController::phaseChanged, this, &DictationKeys::_follow);
}

DictationKeys::~DictationKeys() {
    try {
        _releaseEscape();
    } catch (...) {
    }
}

void DictationKeys::pressed() {
    m_mode = mode();
    m_held = true;
    m_pressClock.start();
    const bool wasRecording = recordingPhase(m_controller.phase());
    detach(m_controller.toggle());
    // The start runs up to the opening of the microphone before toggle returns.
    m_startedByPress = !wasRecording && recordingPhase(m_controller.phase());
    if (!m_startedByPress) return;
    if (m_mode == Mode::hold)
        m_controller.setHoldHint(true);
    else if (m_mode == Mode::both)
        m_holdTimer.start();
}

void DictationKeys::released() {
    if (!m_held) return;
    m_held = false;
    m_holdTimer.stop();
    const bool started = std::exchange(m_startedByPress, false);
    if (!started || m_mode == Mode::toggle) return;
    if (m_mode == Mode::both && m_pressClock.elapsed() < holdThreshold.count()) return;  // a tap
    detach(m_controller.stop());
}

void DictationKeys::_follow(Phase phase) {
    if (recordingPhase(phase)) {
        if (!m_escapeClaimed) {
            // Taken by another program: the dictation goes on without it.
            try {
                m_escapeClaimed = m_hotkeys.registerHotkey(0, vk::escape, [this] { detach(m_controller.cancel()); });
            } catch (const std::exception&) {
                m_escapeClaimed = false;
            }
        }
    } else {
        _releaseEscape();
    }
}

void DictationKeys::_releaseEscape() {
    if (!m_escapeClaimed) return;
    m_escapeClaimed = false;
    m_hotkeys.unregisterHotkey(0, vk::escape);
}

}  // namespace orvane
