#pragma once

#include "entry/process_kind.h"

class QWidget;

namespace orvane::runner {

// Creates the top-level window of the process kind, native window included, without
// showing it. Closing it deletes it. Returns nullptr when no native window can be created.
//  - pill: frameless, always on top, never takes the keyboard focus, no taskbar entry,
//    196 x 28 logical pixels, titled "orvane dictation";
//  - panel: an ordinary window, 440 x 640, titled "orvane"; the application logic sets its
//    minimum size, or the size of the correction window, and shows it.
QWidget* createHostWindow(ProcessKind kind);

// Shows the pill window without activating it, at the bottom centre of the available area
// of the screen under the mouse cursor (the primary screen when none is).
void showPill(QWidget& window);

}  // namespace orvane::runner
