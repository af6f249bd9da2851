/*
 * Paints small vector symbols by mapping a fixed 24-unit grid onto the requested box. Icons::draw
 * saves the painter, moves and scales its coordinates so that the grid fills the largest centred
 * square, and hands over to one helper chosen by the icon. The helpers work purely in grid units
 * and know nothing of pixels, so stroke widths grow and shrink with the icon. They share the
 * painter and leave their last pen and brush on it, so each sets what it needs before drawing, and
 * the final restore gives the caller its own state back.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace orvane {

namespace {

// Icons are designed on a 24 x 24 grid.
constexpr double grid = 24.0;

// The width is in grid units and is scaled by the painter's transform. Round caps reach half the
// width past each end point, so coordinates near the edge of the grid must leave that room.
QPen strokePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Sets no brush, since lines are never filled. With caps of 1.2 the cross covers 5.3 to 18.7 in
// both directions.
void drawClose(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.4));
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

// The width is a parameter, unlike in the other helpers; Icons::draw passes 2.6. The three points
// are the short arm, the low corner and the long arm.
void drawCheckMark(QPainter& p, const QColor& c, double width) {
    p.setPen(strokePen(c, width));
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{5.5, 12.5}, {10.0, 17.0}, {18.5, 7.5}};
    p.drawPolyline(points, 3);
}

// The disc is painted first because the tick lies on top of it. The tick is white whatever colour
// is passed, so it shows only against a colour that contrasts with white. The brush still holds
// that colour at the end, which does not matter because a polyline is not filled.
void drawCheckCircle(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    p.setPen(strokePen(Qt::white, 2.3));
    const QPointF points[] = {{7.2, 12.4}, {10.6, 15.8}, {17.0, 9.0}};
    p.drawPolyline(points, 3);
}

// The outline is stroked, then the solid clip is laid over its top edge: the clip spans y 2.5 to
// 6.7 and the edge runs at 4.5. The pen is switched off for the clip so that it keeps its exact
// size, and set again, slightly thinner, for the two text lines.
void drawClipboard(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 2.2, 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.5, 2.5, 7, 4.2), 1.4, 1.4);
    p.setPen(strokePen(c, 1.7));
    p.drawLine(QPointF(8.6, 11.2), QPointF(15.4, 11.2));
    p.drawLine(QPointF(8.6, 15.2), QPointF(13.4, 15.2));
}

void drawWarning(QPainter& p, const QColor& c) {
    QPainterPath triangle;
    triangle.moveTo(12, 3.2);
    triangle.lineTo(21.8, 20.2);
    triangle.lineTo(2.2, 20.2);
    triangle.closeSubpath();
    // Rounded corners: fill, then stroke the outline with round joins in the same colour.
    p.setPen(strokePen(c, 2.2));
    p.setBrush(c);
    p.drawPath(triangle);
    p.setPen(strokePen(Qt::white, 2.2));
    p.drawLine(QPointF(12, 9.2), QPointF(12, 13.8));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 17.1), 1.25, 1.25);
}

// Qt measures arc angles counter-clockwise from three o'clock, so the negative sweep runs
// clockwise: from 60 degrees through 290 it ends at -230, the same as 130. The 70 degrees between
// 130 and 60, across the top, stay open.
void drawRefresh(QPainter& p, const QColor& c) {
    const QPointF centre(12, 12.5);
    const double radius = 7.0;
    // The arc runs clockwise from the top right round to the top, leaving a gap for the head.
    QPainterPath arc;
    // arcTo takes the bounding rectangle of the circle, here 14 by 14 units with its corner at (5,
    // 5.5).
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(circle, 60);
    arc.arcTo(circle, 60, -290);
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // Arrow head at the start of the arc (angle 60 degrees), pointing along the arc
    // backwards, i.e. counter-clockwise, so the motion reads clockwise.
    const double a = qDegreesToRadians(60.0);
    // The sine is subtracted because y grows downwards on the painter while the angle is measured
    // upwards. This gives about (15.5, 6.44), the point where the arc starts; the corners of the
    // head are offsets from it, so they follow if the centre or radius changes.
    const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    QPainterPath head;
    head.moveTo(tip + QPointF(3.6, -0.4));
    head.lineTo(tip + QPointF(-2.2, -3.6));
    head.lineTo(tip + QPointF(-1.0, 3.2));
    head.closeSubpath();
    // A thin stroke in the fill colour only softens the corners of the head.
    p.setPen(strokePen(c, 1.0));
    p.setBrush(c);
    p.drawPath(head);
}

// Both directions share one shape, mirrored about x = 12: 9 becomes 15 and 15.5 becomes 8.5.
// Changing one pair of numbers means changing the other, or the two icons no longer match.
void drawChevron(QPainter& p, const QColor& c, bool right) {
    p.setPen(strokePen(c, 2.4));
    p.setBrush(Qt::NoBrush);
    const double near = right ? 9.0 : 15.0, far = right ? 15.5 : 8.5;
    const QPointF points[] = {{near, 5.5}, {far, 12.0}, {near, 18.5}};
    p.drawPolyline(points, 3);
}

// Two small chevrons, up over down: the row opens a choice.
void drawUpDown(QPainter& p, const QColor& c) {
    // The two halves mirror each other about y = 12: 9.5 pairs with 14.5 and 5 with 19.
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    const QPointF up[] = {{7.5, 9.5}, {12.0, 5.0}, {16.5, 9.5}};
    const QPointF down[] = {{7.5, 14.5}, {12.0, 19.0}, {16.5, 14.5}};
    p.drawPolyline(up, 3);
    p.drawPolyline(down, 3);
}

// An open book: two pages bent from the spine.
void drawBook(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    // Each page is an open path from the top of the spine out to the edge and back to its foot;
    // the line drawn last closes both. The right page repeats the left with every x replaced by 24
    // - x, for instance 3.5 by 20.5.
    QPainterPath left;
    left.moveTo(12, 7);
    left.cubicTo(9.5, 5.2, 6.5, 5.0, 3.5, 5.6);
    left.lineTo(3.5, 18.2);
    left.cubicTo(6.5, 17.6, 9.5, 17.8, 12, 19.5);
    QPainterPath right;
    right.moveTo(12, 7);
    right.cubicTo(14.5, 5.2, 17.5, 5.0, 20.5, 5.6);
    right.lineTo(20.5, 18.2);
    right.cubicTo(17.5, 17.6, 14.5, 17.8, 12, 19.5);
    p.drawPath(left);
    p.drawPath(right);
    p.drawLine(QPointF(12, 7), QPointF(12, 19.5));
}

// An open eye; slashed, the same eye struck through.
void drawEye(QPainter& p, const QColor& c, bool slashed) {
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    QPainterPath outline;
    outline.moveTo(2.5, 12);
    // A quadratic curve goes only halfway towards its control point, so the lids peak at y 6.75
    // and 17.25, not at 1.5 and 22.5. The iris, from 8.8 to 15.2, therefore fits between them.
    outline.quadTo(12, 1.5, 21.5, 12);
    outline.quadTo(12, 22.5, 2.5, 12);
    p.drawPath(outline);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    if (slashed) p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

// An arrow down onto a tray.
void drawDownload(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    // The shaft stops just short of the head's point at 15.5, and its round cap joins the two.
    p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
    const QPointF head[] = {{7, 10.5}, {12, 15.5}, {17, 10.5}};
    p.drawPolyline(head, 3);
    // Four points and no closing side: the tray stays open at the top, where the arrow comes in.
    const QPointF tray[] = {{4, 15.5}, {4, 20}, {20, 20}, {20, 15.5}};
    p.drawPolyline(tray, 4);
}

// The three puffs and the flat base overlap, so they are merged into one outline before filling.
// Filled one by one, a translucent colour would come out darker where they overlap; added to one
// path without merging, the default odd-even fill would leave holes there.
void drawCloud(QPainter& p, const QColor& c) {
    QPainterPath cloud;
    cloud.addEllipse(QPointF(8, 14.5), 4.5, 4.5);
    QPainterPath top;
    top.addEllipse(QPointF(13, 11), 5.8, 5.8);
    QPainterPath right;
    right.addEllipse(QPointF(17.5, 14.8), 4.2, 4.2);
    QPainterPath base;
    base.addRoundedRect(QRectF(3.5, 13, 18, 6), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(cloud.united(top).united(right).united(base));
}

// Head and shoulders.
void drawPerson(QPainter& p, const QColor& c) {
    // The head ends at y 12.2 and the shoulders begin at 13.5, so the two filled shapes stay
    // apart.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 8), 4.2, 4.2);
    QPainterPath body;
    body.moveTo(4, 21);
    body.cubicTo(4, 15, 8, 13.5, 12, 13.5);
    body.cubicTo(16, 13.5, 20, 15, 20, 21);
    body.closeSubpath();
    p.drawPath(body);
}

// The frame is stroked, then the pen is turned off so that the keys keep their exact size. Keys
// are 1.8 wide and 3 apart, so the columns start at 5, 8, 11, 14 and 17 and the last ends at 18.8,
// inside the frame.
void drawKeyboard(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) p.drawRect(QRectF(5 + col * 3, 8.5 + row * 3, 1.8, 1.8));
    p.drawRect(QRectF(8, 14.6, 8, 1.6));
}

void drawMicrophone(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The corner radius is half the width, which makes both ends of the capsule half circles.
    p.drawRoundedRect(QRectF(9, 2.5, 6, 11.5), 3, 3);
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    QPainterPath cup;
    cup.moveTo(5.5, 10.5);
    // The control points at y 19 pull the cup down only to about 16.9, which is why the stem
    // starts at 17.
    cup.cubicTo(5.5, 19, 18.5, 19, 18.5, 10.5);
    p.drawPath(cup);
    p.drawLine(QPointF(12, 17), QPointF(12, 21));
    p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
}

void drawSpeaker(QPainter& p, const QColor& c) {
    QPainterPath body;
    body.moveTo(3, 9);
    body.lineTo(7, 9);
    body.lineTo(12, 4.5);
    body.lineTo(12, 19.5);
    body.lineTo(7, 15);
    body.lineTo(3, 15);
    body.closeSubpath();
    p.setPen(strokePen(c, 1.2));
    p.setBrush(c);
    p.drawPath(body);
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, hence the factor 16. Both waves open from 50
    // degrees below three o'clock to 50 above it; the larger rectangle puts the second wave
    // further out, at x 22 against 18.
    p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(9, 4.5, 13, 15), -50 * 16, 100 * 16);
}

void drawGlobe(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The narrow ellipse has the same height as the circle, so it touches it at both poles and
    // reads as a meridian.
    p.drawEllipse(QPointF(12, 12), 4, 9);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
}

void drawCalendar(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The three day squares start at x 7, 11 and 15.
    for (int col = 0; col < 3; ++col) p.drawRect(QRectF(7 + col * 4, 13, 2.2, 2.2));
}

void drawEuro(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.1));
    p.setBrush(Qt::NoBrush);
    // Starts at 45 degrees and sweeps 270 counter-clockwise, which leaves the right quarter open.
    // The two bars begin left of the curve, at x 4 against 6.
    p.drawArc(QRectF(6, 4.5, 14, 15), 45 * 16, 270 * 16);
    p.drawLine(QPointF(4, 10.5), QPointF(13, 10.5));
    p.drawLine(QPointF(4, 13.5), QPointF(13, 13.5));
}

void drawTrash(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
    p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
    p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
    // The bin is left open at the top, where the lid line at y 6.5 closes it, and narrows from 12
    // units to 9.6.
    QPainterPath bin;
    bin.moveTo(6, 6.5);
    bin.lineTo(7.2, 20.5);
    bin.lineTo(16.8, 20.5);
    bin.lineTo(18, 6.5);
    p.drawPath(bin);
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
}

// Filled and stroked in the same colour, so the thin stroke rounds the corners. The point near
// (3.8, 20.2) is the writing tip.
void drawPen(QPainter& p, const QColor& c) {
    QPainterPath pen;
    pen.moveTo(15.5, 4.5);
    pen.lineTo(19.5, 8.5);
    pen.lineTo(8.5, 19.5);
    pen.lineTo(3.8, 20.2);
    pen.lineTo(4.5, 15.5);
    pen.closeSubpath();
    p.setPen(strokePen(c, 1.4));
    p.setBrush(c);
    p.drawPath(pen);
}

void drawKey(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    // The ring's right edge is at 8 + 4.5 = 12.5, exactly where the shaft begins; move or resize
    // one and the other has to follow.
    p.drawEllipse(QPointF(8, 12), 4.5, 4.5);
    p.drawLine(QPointF(12.5, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
    p.drawLine(QPointF(21, 12), QPointF(21, 15));
}

// A text cursor: an I-beam.
void drawTextCursor(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.0));
    // The stem stops half a unit short of the bars at 4 and 20, and its round caps bridge the gap.
    p.drawLine(QPointF(12, 4.5), QPointF(12, 19.5));
    p.drawLine(QPointF(8.5, 4), QPointF(15.5, 4));
    p.drawLine(QPointF(8.5, 20), QPointF(15.5, 20));
}

}  // namespace

void Icons::draw(QPainter& painter, Icon icon, const QRectF& box, const QColor& colour) {
    // The shorter side sets the size, so an icon is never stretched. A 40 x 16 box at the origin
    // gives a side of 16, a corner at (12, 0) and a scale of 2/3, which turns a stroke of 2.4 into
    // 1.6.
    const double side = std::min(box.width(), box.height());
    // Covers the transform, the render hint and the pen and brush the helpers leave behind. There
    // must be no early return between here and restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scaling because it is in the caller's units; after the scaling it
    // would be multiplied by side / grid.
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    // There is no default, so an icon added to the enum without a case here draws nothing.
    switch (icon) {
    case Icon::close: drawClose(painter, colour); break;
    case Icon::check: drawCheckMark(painter, colour, 2.6); break;
    case Icon::checkCircle: drawCheckCircle(painter, colour); break;
    case Icon::clipboard: drawClipboard(painter, colour); break;
    case Icon::warning: drawWarning(painter, colour); break;
    case Icon::refresh: drawRefresh(painter, colour); break;
    case Icon::chevronLeft: drawChevron(painter, colour, false); break;
    case Icon::chevronRight: drawChevron(painter, colour, true); break;
    case Icon::upDown: drawUpDown(painter, colour); break;
    case Icon::book: drawBook(painter, colour); break;
    case Icon::eye: drawEye(painter, colour, false); break;
    case Icon::eyeSlashed: drawEye(painter, colour, true); break;
    case Icon::download: drawDownload(painter, colour); break;
    case Icon::cloud: drawCloud(painter, colour); break;
    case Icon::person: drawPerson(painter, colour); break;
    case Icon::keyboard: drawKeyboard(painter, colour); break;
    case Icon::microphone: drawMicrophone(painter, colour); break;
    case Icon::speaker: drawSpeaker(painter, colour); break;
    case Icon::globe: drawGlobe(painter, colour); break;
    case Icon::calendar: drawCalendar(painter, colour); break;
    case Icon::euro: drawEuro(painter, colour); break;
    case Icon::trash: drawTrash(painter, colour); break;
    case Icon::pen: drawPen(painter, colour); break;
    case Icon::key: drawKey(painter, colour); break;
    case Icon::textCursor: drawTextCursor(painter, colour); break;
    }
    // Must match the save above, or the caller would go on painting in grid units.
    painter.restore();
}

}  // namespace orvane
