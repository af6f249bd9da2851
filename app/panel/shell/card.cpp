/*
 * Stacks its children without margins or gaps and paints the rounded panel and the separators
 * behind them, taking the line positions from the children's geometry at each paint.
 */
#include "panel/shell/card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/palette.h"

namespace orvane {

Card::Card(int dividerIndent, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_dividerIndent(dividerIndent) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAttribute(Qt::WA_StyledBackground, false);
}

void Card::add(QWidget* child) { m_layout->addWidget(child); }

int Card::count() const { return m_layout->count(); }

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(shape, palette::card);
    // Separators: 0.5 thick, drawn on the top edge of every child after the first.
    p.setPen(QPen(palette::separator, 0.5));
    for (int i = 1; i < m_layout->count(); ++i) {
        const QWidget* child = m_layout->itemAt(i)->widget();
        if (!child || !child->isVisible()) continue;
        // Half the pen's width down, so the line covers exactly the top 0.5 of the child: from 44
        // to 44.5 for a child at 44. Children are painted afterwards, so an opaque one hides its
        // line.
        const double y = child->geometry().top() + 0.25;
        p.drawLine(QPointF(m_dividerIndent, y), QPointF(width(), y));
    }
}

}  // namespace orvane
