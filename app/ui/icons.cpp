#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace orvane {

namespace {

// Icons are designed on a 24 x 24 grid.
constexpr double grid = 24.0;

QPen strokePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawClose(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.4));
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

void drawCheckMark(QPainter& p, const QColor& c, double width) {
    p.setPen(strokePen(c, width));
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{5.5, 12.5}, {10.0, 17.0}, {18.5, 7.5}};
    p.drawPolyline(points, 3);
}

void drawCheckCircle(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    p.setPen(strokePen(Qt::white, 2.3));
    const QPointF points[] = {{7.2, 12.4}, {10.6, 15.8}, {17.0, 9.0}};
    p.drawPolyline(points, 3);
}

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

void drawRefresh(QPainter& p, const QColor& c) {
    const QPointF centre(12, 12.5);
    const double radius = 7.0;
    // The arc runs clockwise from the top right round to the top, leaving a gap for the head.
    QPainterPath arc;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(circle, 60);
    arc.arcTo(circle, 60, -290);
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // Arrow head at the start of the arc (angle 60 degrees), pointing along the arc
    // backwards, i.e. counter-clockwise, so the motion reads clockwise.
    const double a = qDegreesToRadians(60.0);
    const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    QPainterPath head;
    head.moveTo(tip + QPointF(3.6, -0.4));
    head.lineTo(tip + QPointF(-2.2, -3.6));
    head.lineTo(tip + QPointF(-1.0, 3.2));
    head.closeSubpath();
    p.setPen(strokePen(c, 1.0));
    p.setBrush(c);
    p.drawPath(head);
}

void drawChevron(QPainter& p, const QColor& c, bool right) {
    p.setPen(strokePen(c, 2.4));
    p.setBrush(Qt::NoBrush);
    const double near = right ? 9.0 : 15.0, far = right ? 15.5 : 8.5;
    const QPointF points[] = {{near, 5.5}, {far, 12.0}, {near, 18.5}};
    p.drawPolyline(points, 3);
}

// Two small chevrons, up over down: the row opens a choice.
void drawUpDown(QPainter& p, const QColor& c) {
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
    outline.quadTo(12, 1.5, 21.5, 12);
    outline.quadTo(12, 22.5, 2.5, 12);
    p.drawPath(outline);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    if (slashed) p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

}  // namespace

void Icons::draw(QPainter& painter, Icon icon, const QRectF& box, const QColor& colour) {
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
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
    }
    painter.restore();
}

}  // namespace orvane
