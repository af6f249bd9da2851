/*
 * Keeps one playing flag, which picks both the button's text and the shape painted on it; a click
 * does not flip the flag, so the owner has to report the new state through setPlaying.
 */
#include "panel/recordings/play_button.h"

#include <QPainter>
#include <QPainterPath>

#include "l10n/l10n.h"
#include "ui/palette.h"

namespace orvane {

PlayButton::PlayButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    updateTexts();
}

void PlayButton::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    updateTexts();
    update();
}

void PlayButton::updateTexts() {
    const QString label = m_playing ? orvane::tr().recordingPause() : orvane::tr().recordingPlay();
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
}

void PlayButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget: at 36 pixels the circle
    // runs from 0.5 to 35.5, centred on 18.
    const QRectF box(0.5, 0.5, width() - 1.0, height() - 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? palette::accentBlue.darker(120) : palette::accentBlue);
    p.drawEllipse(box);
    p.setBrush(Qt::white);
    const QPointF c = box.center();
    if (m_playing) {
        // With the centre at 18 the bars cover 12 to 16 and 20 to 24, each 2 away from the middle.
        p.drawRoundedRect(QRectF(c.x() - 6, c.y() - 7, 4, 14), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + 2, c.y() - 7, 4, 14), 1, 1);
    } else {
        // Shifted right a little, so that the triangle looks centred.
        QPainterPath triangle;
        triangle.moveTo(c.x() - 4.5, c.y() - 8);
        triangle.lineTo(c.x() + 8, c.y());
        triangle.lineTo(c.x() - 4.5, c.y() + 8);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }
}

}  // namespace orvane
