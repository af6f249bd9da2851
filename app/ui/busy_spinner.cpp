/*
 * Draws a faint ring with a solid arc over it. A timer, running only while the widget is shown,
 * moves the angle and requests a repaint.
 */
#include "ui/busy_spinner.h"

#include <QPainter>

namespace orvane {

BusySpinner::BusySpinner(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
    setFixedSize(12, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frames.setInterval(33);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // Qt's angles grow counter-clockwise, so subtracting turns the arc clockwise. Adding 360
        // avoids a negative remainder: 6 becomes 354.
        m_angle = (m_angle - 12 + 360) % 360;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent*) { m_frames.start(); }
void BusySpinner::hideEvent(QHideEvent*) { m_frames.stop(); }

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen track(QColor(m_colour.red(), m_colour.green(), m_colour.blue(), 45), 1.8);
    painter.setPen(track);
    const QRectF circle = QRectF(rect()).adjusted(1.2, 1.2, -1.2, -1.2);
    painter.drawEllipse(circle);
    QPen arc(m_colour, 1.8);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // drawArc counts in sixteenths of a degree; the arc spans 100 degrees.
    painter.drawArc(circle, m_angle * 16, 100 * 16);
}

}  // namespace orvane
