/*
 * Draws one line of text, shortened at paint time to the widget's current width, so the full text
 * is kept and returns when there is room. Size hints and shortening both measure with the widget's
 * font. A stored action makes a left click call it.
 */
#include "ui/elided_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/palette.h"

namespace orvane {

ElidedLabel::ElidedLabel(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_text(text), m_colour(colour) {
    setFont(palette::labelFont());
    setAccessibleName(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(palette::tapSize);
}

void ElidedLabel::setAction(std::function<void()> action, bool underline) {
    m_action = std::move(action);
    m_underline = underline;
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void ElidedLabel::setNatural() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

QSize ElidedLabel::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(m_text) + 2, palette::tapSize}; }

QSize ElidedLabel::minimumSizeHint() const {
    // At its natural width the label must not be squeezed below its text; otherwise a layout may
    // shrink it to 10 pixels and the text is elided.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) return sizeHint();
    return {10, palette::tapSize};
}

QString ElidedLabel::shownText() const { return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownText());
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the label cancels the click, as with a button.
    if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_action();
}

}  // namespace orvane
