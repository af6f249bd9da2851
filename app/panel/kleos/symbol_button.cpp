#include "panel/kleos/symbol_button.h"

#include <QPainter>

#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

const QColor addGreen{52, 199, 89};

}  // namespace

SymbolButton::SymbolButton(Symbol symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol) {
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(size, size);
}

QSize SymbolButton::sizeHint() const { return {size, size}; }

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor colour = m_symbol == Symbol::remove ? palette::errorRed : addGreen;
    if (isDown()) colour = colour.darker(120);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(disc);
    QPen bar(Qt::white, 2.2);
    bar.setCapStyle(Qt::RoundCap);
    p.setPen(bar);
    const QPointF c = disc.center();
    const double half = disc.width() * 0.26;
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    if (m_symbol == Symbol::add) p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
    if (hasFocus()) focusMark::draw(p, QRectF(rect()), width() / 2.0);
}

}  // namespace orvane
