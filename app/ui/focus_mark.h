#pragma once

#include <QRectF>

class QPainter;

namespace orvane {

// The mark of the control that has the keyboard focus, the same on every control: a dark
// ring 2 pixels wide with a white line inside it, so that it stands out on a white card, on
// the grey window and on a dark or blue button alike (the dark ring against light
// backgrounds and the white line against dark ones, each at a contrast of at least 4:1).
namespace focusMark {

inline constexpr double width = 2;

// Draws the mark just inside `area`, with rounded corners of `radius` (a radius of half the
// height or more makes a pill or a circle).
void draw(QPainter& painter, const QRectF& area, double radius);

}  // namespace focusMark

}  // namespace orvane
