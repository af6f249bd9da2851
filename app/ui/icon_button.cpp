/*
 * Paints a round button by hand from its current state. Both constructors share one setup, and
 * hover, press and focus decide what is drawn around the picture. Changes of icon or hover only
 * record the new state and request a repaint, so all drawing stays in paintEvent.
 */
#include "ui/icon_button.h"

#include <QPainter>

#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

IconButton::IconButton(Icons::Icon icon, const QString& label, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_colour(colour) {
    setUp(label);
}

// The colour here only tints the hover and press shade; the image keeps its own colours.
IconButton::IconButton(const QImage& image, int imageSize, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_colour(palette::darkBlue), m_image(image), m_imageSize(imageSize) {
    setUp(label);
}

void IconButton::setUp(const QString& label) {
    setText(label);
    setAccessibleName(label);
    setToolTip(label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(palette::tapSize, palette::tapSize);
}

void IconButton::setIcon(Icons::Icon icon, const QString& label) {
    m_icon = icon;
    setText(label);
    setAccessibleName(label);
    setToolTip(label);
    // Needed when the label stays the same and only the icon differs.
    update();
}

QSize IconButton::sizeHint() const { return {palette::tapSize, palette::tapSize}; }

void IconButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isDown() || m_hovered) {
        QColor shade = m_colour;
        // Pressed takes precedence over hovered, so a held button shows the stronger shade.
        shade.setAlphaF(isDown() ? 0.20 : 0.10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(area);
    }
    // An image wins over m_icon, so on an image button setIcon changes only the texts.
    if (!m_image.isNull()) {
        const QRectF box(QPointF(0, 0), QSizeF(m_imageSize, m_imageSize));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box.translated(QRectF(rect()).center() - box.center()), m_image);
    } else {
        const QRectF box(QPointF(0, 0), QSizeF(palette::iconSize, palette::iconSize));
        // Centres the box: 16 pixels in a 26-pixel button run from 5 to 21.
        Icons::draw(painter, m_icon, box.translated(QRectF(rect()).center() - box.center()), m_colour);
    }
    if (hasFocus()) focusMark::draw(painter, QRectF(rect()), rect().height() / 2.0);
}

}  // namespace orvane
