#pragma once

#include <QSize>
#include <QString>
#include <array>

namespace orvane {

// The phases of the dictation controller, which the pill shows.
enum class Phase {
    idle,        // no dictation; waiting for the shortcut
    starting,    // dictation begun, microphone opening, no audio yet
    recording,   // audio is arriving
    processing,  // recording ended; waiting for the transcript and formatting, or retrying
    done,        // delivered; a short confirmation
    ready,       // text ready but not inserted (no text field in front, a window that refuses
                 // keys), or it may not have arrived; the message says which when not empty
    error,       // something failed, or a kept dictation waits
    waiting,     // a kept dictation transcribed in the background; its text waits for the shortcut
};

const char* phaseName(Phase phase);

// Number of bars of the level meter.
inline constexpr int levelCount = 9;

// Everything the pill shows, as the controller hands it over. The view holds no other state.
struct PillState {
    Phase phase = Phase::idle;
    QString message;
    // Signed in, or no account exists yet; false offers "Log in".
    bool signedIn = true;
    QString hotkeyLabel;
    // Empty while the paste-last shortcut is not registered.
    QString pasteLabel;
    // A dictation is kept: the error pill offers Retry and Discard.
    bool kept = false;
    // Level meter, oldest first, each in 0..1.
    std::array<double, levelCount> levels{};
    // A sentence beside the level bars while recording (how to end a held dictation, a
    // silent microphone), or in place of the confirmation once done; usually empty.
    QString notice;
};

// The two sizes of the pill, in logical pixels: wide for the phases with a sentence to read.
inline QSize pillSize(Phase phase) {
    return (phase == Phase::error || phase == Phase::ready || phase == Phase::waiting) ? QSize(460, 28)
                                                                                       : QSize(196, 28);
}

// The size for a state: also wide while a notice is shown.
inline QSize pillSize(const PillState& state) {
    const bool noticed = !state.notice.isEmpty() && (state.phase == Phase::starting ||
                                                     state.phase == Phase::recording || state.phase == Phase::done);
    return noticed ? pillSize(Phase::error) : pillSize(state.phase);
}

}  // namespace orvane
