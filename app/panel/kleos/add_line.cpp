/*
 * Makes a whole list line one button: a child label shows the text, and paintEvent() draws the
 * pressed background, the plus and the focus mark. The constructor's left margin and paintEvent()
 * share symbolLeft, so the label starts to the right of the plus.
 */
#include "panel/kleos/add_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "panel/kleos/symbol_button.h"
#include "panel/shell/form_row.h"
#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int symbolLeft = 14;

}  // namespace

AddLine::AddLine(const QString& label, QWidget* parent) : QAbstractButton(parent), m_label(new QLabel(label)) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Tab gives the line focus but a click does not, so clicking alone does not bring up the focus
    // mark.
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(FormRow::minimumHeight);
    m_label->setFont(palette::font(16));
    palette::setColour(*m_label, QPalette::WindowText, palette::link);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    // The plus is drawn on the line itself: the line is the one button.
    layout->setContentsMargins(symbolLeft + SymbolButton::size + 10, 0, 14, 0);
    layout->addWidget(m_label, 1);
}

QSize AddLine::sizeHint() const { return {200, FormRow::minimumHeight}; }

void AddLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled first, since it covers the whole line and would hide the plus.
    if (isDown()) p.fillRect(rect(), palette::windowGrey);
    const double side = SymbolButton::size;
    SymbolButton::paintSymbol(p, QRectF(symbolLeft, (height() - side) / 2, side, side), SymbolButton::Symbol::add,
                              isDown());
    if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
}

}  // namespace orvane
