/*
 * Paints one line of text, shortened with an ellipsis when the widget is too narrow, and can act
 * as a link. A new label expands with its layout until setNatural() fixes it to its size hint,
 * which is measured with the current font. setAction() supplies the callback that a left release
 * runs.
 */
#include "pill/strip_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "pill/pill_style.h"

namespace orvane {

StripLabel::StripLabel(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_text(text), m_colour(colour) {
    setFont(pillStyle::labelFont());
    setAccessibleName(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pillStyle::tapSize);
}

void StripLabel::setAction(std::function<void()> action, bool underline) {
    m_action = std::move(action);
    m_underline = underline;
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void StripLabel::setNatural() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

QSize StripLabel::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(m_text) + 2, pillStyle::tapSize};
}

QSize StripLabel::minimumSizeHint() const {
    // A fixed label does not shrink below its text, while an expanding one may go down to 10
    // pixels and relies on shownText() to elide.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) return sizeHint();
    return {10, pillStyle::tapSize};
}

QString StripLabel::shownText() const {
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

void StripLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownText());
}

void StripLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the rectangle does nothing, so a press can be abandoned by moving off the
    // link.
    if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_action();
}

}  // namespace orvane
