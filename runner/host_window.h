#pragma once

#include "core/process_kind.h"

class QWidget;

namespace orvane::runner {

// Creates the top-level window of the process kind, native window included, without
// showing it. Closing it deletes it. Returns nullptr when no native window can be created.
//  - pill: frameless, always on top, never takes the keyboard focus, no taskbar entry,
//    196 x 28 logical pixels, titled "orvane dictation";
//  - settings: an ordinary window, 440 x 640, at least 400 x 520, titled "orvane".
QWidget* createHostWindow(ProcessKind kind);

// Places the window on the screen under the mouse cursor (the primary screen when none is)
// and shows it: the pill at the bottom centre of the available area, without activating
// it; the settings window centred.
void showHostWindow(QWidget& window, ProcessKind kind);

}  // namespace orvane::runner
