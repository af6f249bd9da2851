/*
 * Paints a check mark from one flag; setTicked stores the flag and asks for a repaint, which
 * leaves the widget empty when it is false.
 */
#include "panel/kleos/tick_mark.h"

#include <QPainter>

#include "ui/icons.h"
#include "ui/palette.h"

namespace orvane {

TickMark::TickMark(bool ticked, QWidget* parent) : QWidget(parent), m_ticked(ticked) {
    setFixedSize(20, 20);
    // Clicks pass through to the form line behind the mark.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TickMark::setTicked(bool ticked) {
    m_ticked = ticked;
    update();
}

void TickMark::paintEvent(QPaintEvent*) {
    if (!m_ticked) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Icons::draw(p, Icons::Icon::check, QRectF(rect()), palette::accentBlue);
}

}  // namespace orvane
