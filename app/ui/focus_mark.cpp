/*
 * Strokes two touching rounded outlines inside the given area, a dark one outside a white one, and
 * leaves the painter's state as it found it.
 */
#include "ui/focus_mark.h"

#include <QPainter>
#include <algorithm>

#include "ui/palette.h"

namespace orvane::focusMark {

void draw(QPainter& painter, const QRectF& area, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = area.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const double r = std::clamp(radius - width / 2, 0.0, std::min(ring.width(), ring.height()) / 2);
    painter.setPen(QPen(palette::text, width));
    painter.drawRoundedRect(ring, r, r);
    // The dark stroke covers 0 to 2 pixels from the edge; this path runs 2.5 in, so its 1-pixel
    // stroke covers 2 to 3.
    const QRectF inner = ring.adjusted(width - 0.5, width - 0.5, -(width - 0.5), -(width - 0.5));
    const double innerR = std::max(0.0, r - (width - 0.5));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(inner, innerR, innerR);
    painter.restore();
}

}  // namespace orvane::focusMark
