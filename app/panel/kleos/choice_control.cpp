/*
 * Paints a right-aligned value next to a pair of arrows and tells the layout how much room it
 * wants. The size hints and paintEvent() use the same gap and arrow size, so a control given its
 * hinted width shows its text whole.
 */
#include "panel/kleos/choice_control.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/icons.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int arrows = 16;
constexpr int gap = 4;

}  // namespace

ChoiceControl::ChoiceControl(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setFont(palette::font(15));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the whole line is what the user taps
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ChoiceControl::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    // The new text changes the size hint, so the layout must ask again; update() alone would only
    // repaint.
    updateGeometry();
    update();
}

QSize ChoiceControl::sizeHint() const {
    // Whole pixels above the text's exact width, so that a text that fits is never cut.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))) + 1;
    // A text 41.3 pixels wide counts as 43, and the hint is 43 + 4 + 16 = 63.
    return {text + gap + arrows, std::max(fontMetrics().height(), arrows)};
}

// 44 pixels wide whatever the text, so a long value can shrink and be cut instead of widening the
// form.
QSize ChoiceControl::minimumSizeHint() const { return {gap + arrows + 24, sizeHint().height()}; }

void ChoiceControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF icon(width() - arrows, (height() - arrows) / 2.0, arrows, arrows);
    Icons::draw(p, Icons::Icon::upDown, icon, palette::chevron);
    const QRect textArea(0, 0, std::max(0, width() - arrows - gap), height());
    p.setPen(palette::secondaryText);
    p.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter,
               fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));
}

}  // namespace orvane
