/*
 * Lays out the remove button and paints the address beside it by hand. _textArea() serves both the
 * cutting and the drawing, so the two agree at any width.
 */
#include "panel/kleos/address_line.h"

#include <QHBoxLayout>
#include <QPainter>

#include "l10n/l10n.h"
#include "panel/kleos/symbol_button.h"
#include "panel/shell/form_row.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int inset = 14;
constexpr int gap = 8;

}  // namespace

AddressLine::AddressLine(const QString& address, QWidget* parent)
    : QWidget(parent),
      m_address(address),
      m_remove(new SymbolButton(SymbolButton::Symbol::remove, orvane::tr().kleosRemove())) {
    setFont(palette::font(16));
    setMinimumHeight(FormRow::minimumHeight);
    setAccessibleName(address);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, 0, inset, 0);
    // The stretch keeps free the space where paintEvent() draws the text.
    layout->addStretch(1);
    layout->addWidget(m_remove, 0, Qt::AlignVCenter);
    // Only announces the wish; the line stays until the receiver acts.
    connect(m_remove, &SymbolButton::clicked, this, [this] { emit removeRequested(m_address); });
}

QRect AddressLine::_textArea() const {
    // At width 300, 264 pixels less the button's size remain. The lower bound of 0 covers a line
    // narrower than its fixed parts.
    return QRect(inset, 0, std::max(0, width() - 2 * inset - SymbolButton::size - gap), height());
}

QString AddressLine::shownText() const {
    return fontMetrics().elidedText(m_address, Qt::ElideRight, _textArea().width());
}

void AddressLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette::text);
    p.drawText(_textArea(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace orvane
