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
    paintSymbol(p, QRectF(rect()), m_symbol, isDown());
    if (hasFocus()) focusMark::draw(p, QRectF(rect()), width() / 2.0);
}

void SymbolButton::paintSymbol(QPainter& p, const QRectF& box, Symbol symbol, bool down) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = box.adjusted(1, 1, -1, -1);
    QColor colour = symbol == Symbol::remove ? palette::errorRed : addGreen;
    if (down) colour = colour.darker(120);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(disc);
    QPen bar(Qt::white, 2.2);
    bar.setCapStyle(Qt::RoundCap);
    p.setPen(bar);
    const QPointF c = disc.center();
    const double half = disc.width() * 0.26;
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    if (symbol == Symbol::add) p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
    p.restore();
}

}  // namespace orvane
