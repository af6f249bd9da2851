#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <string>

#include "pill/pill_state.h"

namespace orvane {

class DictationController;
class HotkeyService;

// The keyboard side of a dictation: what a press and a release of the dictation shortcut do
// in the configured mode, and Escape, which cancels a dictation that is starting or
// recording from whatever application is in front. Escape is claimed only for that while
// (and released as soon as the dictation leaves those phases), so at every other moment it
// belongs to the user's application.
class DictationKeys : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        toggle,  // a press starts, the next press stops
        hold,    // recording lasts while the shortcut is held
        both,    // a tap toggles; a press held longer records until the release
    };
    // "hold" and "both"; any other text is the toggle mode.
    static Mode modeNamed(const std::string& text);
    // In the both mode, a press held at least this long is a hold.
    static constexpr std::chrono::milliseconds holdThreshold{300};

    DictationKeys(DictationController& controller, HotkeyService& hotkeys);
    ~DictationKeys() override;

    // The mode of the configuration the controller applies.
    Mode mode() const;

    // The dictation shortcut went down / up.
    void pressed();
    void released();

    bool escapeClaimed() const { return m_escapeClaimed; }

private:
    void _follow(Phase phase);
    void _releaseEscape();

    DictationController& m_controller;
    HotkeyService& m_hotkeys;
    Mode m_mode = Mode::toggle;  // of the press being held
    bool m_held = false;
    bool m_startedByPress = false;  // the press being held started the dictation under way
    QElapsedTimer m_pressClock;
    QTimer m_holdTimer;  // the both mode: the press becomes a hold
    bool m_escapeClaimed = false;
};

}  // namespace orvane
