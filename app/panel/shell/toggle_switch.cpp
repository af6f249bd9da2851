/*
 * Draws a checkable button as a sliding switch. QAbstractButton keeps the state and handles the
 * input; painting only reads it.
 */
#include "panel/shell/toggle_switch.h"

#include <QPainter>

#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr QSize trackSize{46, 28};
const QColor onColour{52, 199, 89};
// Mostly transparent (alpha 52 of 255), so the background shows through.
const QColor offColour{120, 120, 128, 52};

}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(trackSize);
}

QSize ToggleSwitch::sizeHint() const { return trackSize; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? onColour : offColour);
    painter.drawRoundedRect(track, radius, radius);
    // The knob keeps 2 pixels from the track's edge: in the 46 by 28 widget the track is 44 by 26,
    // the knob 22 wide, and its left edge is at 3 when off, 21 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(palette::card);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) focusMark::draw(painter, QRectF(rect()), rect().height() / 2.0);
}

}  // namespace orvane
