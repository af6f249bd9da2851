#pragma once

namespace orvane {

// The settings window's look for the whole process: colours derived from the accent blue,
// and thin grey scroll bars (8 pixels, rounded, 2 pixels from the edge) that stay shown
// while there is more to see; the one focus mark on every control; Enter pressing the
// focused button.
void applyPanelLook();

}  // namespace orvane
