#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace orvane {

struct Platform;

// The settings process, once its instance lock is held: removes leftover playback files,
// applies the interface language, prepares `window` (the minimum size of the settings
// window, or the size and title of the correction window), creates the account and shows
// the screen for it. Runs the event loop and returns the exit code.
int runPanel(Platform& platform, const std::optional<QString>& correctionText, QWidget* window);

}  // namespace orvane
