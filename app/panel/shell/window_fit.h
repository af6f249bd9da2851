#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace orvane {

// Where the settings window opens: the size it asks for and its minimum size, both made to
// fit the available area of the screen (the frame the window system adds included, so that
// the title bar is never above the screen nor the bottom below it), centred on that area.
namespace windowFit {

// The frame kept around the content when the window system has not said yet how wide its
// own is: a title bar and thin borders.
inline constexpr QMargins assumedFrame{8, 40, 8, 8};

struct Fit {
    QSize minimum;
    QRect content;  // the geometry of the window's content, its frame outside it
};

Fit fit(QSize wanted, QSize minimum, const QRect& area, const QMargins& frame = assumedFrame);

// Fits `window` to the screen under the mouse cursor (the primary screen when none is under
// it), with `minimum` as its minimum size where the screen allows it.
void apply(QWidget& window, QSize minimum);

}  // namespace windowFit

}  // namespace orvane
