/*
 * Lays out and paints a settings line by hand. `geometry` computes the rectangles from the current
 * content and size, and `paintEvent` calls it afresh at each repaint, so a changed value needs no
 * layout step, just an `update()`. Whether `action` is set decides focus, cursor, pressed
 * background and trailing icon together.
 */
#include "panel/shell/row.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int rowHeight = 44;
constexpr int margin = 12;  // left of the tile and right of the trailing icon
constexpr int tileSize = 30;
constexpr int titleLeft = 54;     // tile and its gaps
constexpr int valueGap = 12;      // between title and value
constexpr int trailingSize = 16;  // the chevron or the arrows
constexpr int trailingGap = 6;    // between the value (or title) and the trailing icon

QFont titleFont() { return palette::font(16); }
QFont valueFont() { return palette::font(15); }

// The text's width, rounded up so that a text given exactly its width is never cut.
int naturalWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The text, cut with an ellipsis only when it is wider than `width`.
QString fitted(const QFont& font, const QString& text, double width) {
    if (naturalWidth(font, text) <= width) return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, static_cast<int>(width));
}

}  // namespace

Row::Row(Content content, QWidget* parent) : QAbstractButton(parent), m_content(std::move(content)) {
    // An inert row is left out of the tab order, so the keyboard stops just at rows that do
    // something.
    setFocusPolicy(m_content.action ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(true);
    if (m_content.action) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_content.action) m_content.action();
        });
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_content.title);
    if (m_content.value) setAccessibleDescription(*m_content.value);
}

// No value and an empty value differ: an empty one draws no text but keeps the trailing icon at
// the right end, while `nullopt` lets the icon follow the title.
void Row::setValue(std::optional<QString> value) {
    m_content.value = std::move(value);
    setAccessibleDescription(m_content.value.value_or(QString()));
    update();
}

// Reserves room for the value before the title is measured. A 360 wide row with a value and an
// action gives 360 - 54 - 90 - 24 = 192; an empty value reserves nothing, and a very narrow row
// gives 0 rather than a negative width.
int Row::titleWidthLimit(int width, const std::optional<QString>& value, bool hasAction) {
    int limit = width - 54;
    if (value && !value->isEmpty()) limit -= 90;
    if (hasAction) limit -= 24;
    return std::max(0, limit);
}

Row::Geometry Row::geometry(const QSize& size) const {
    Geometry g;
    // Centres the tile and the icon vertically: at height 44 the middle is 22, so the tile starts
    // at 7 and the trailing icon at 14.
    const double middle = size.height() / 2.0;
    g.tile = QRectF(margin, middle - tileSize / 2.0, tileSize, tileSize);
    const bool hasAction = static_cast<bool>(m_content.action);
    const int natural = naturalWidth(titleFont(), m_content.title);
    // A short title takes its natural width, which leaves the rest of the row to the value.
    const int titleWidth = std::min(natural, titleWidthLimit(size.width(), m_content.value, hasAction));
    g.title = QRectF(titleLeft, 0, titleWidth, size.height());
    // The value's right edge: in a 360 wide row with an action, 360 - 12 - 22 = 326.
    const double right = size.width() - margin - (hasAction ? trailingSize + trailingGap : 0);
    if (m_content.value) {
        const double left = g.title.right() + valueGap;
        // With the title at its limit of 192 it ends at 246, the value starts at 258 and gets 68
        // pixels. The clamp avoids a negative width when the title uses up the row.
        g.value = QRectF(left, 0, std::max(0.0, right - left), size.height());
    }
    if (hasAction) {
        // With a value (even an empty one) the icon sits at the right end; without one it
        // follows the title.
        const double x = m_content.value ? size.width() - margin - trailingSize : g.title.right() + trailingGap;
        g.trailing = QRectF(x, middle - trailingSize / 2.0, trailingSize, trailingSize);
    }
    return g;
}

QSize Row::sizeHint() const {
    const int natural = naturalWidth(titleFont(), m_content.title);
    // The value does not count towards the hint; it is cut to the room it gets. A title 100 wide
    // asks for 54 + 100 + 24 + 16 = 194.
    return {titleLeft + natural + 2 * margin + trailingSize, rowHeight};
}

void Row::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_content.action && isDown()) p.fillRect(rect(), palette::separator);
    const Geometry g = geometry(size());

    p.setPen(Qt::NoPen);
    p.setBrush(m_content.tile);
    p.drawRoundedRect(g.tile, 7, 7);
    const double iconSide = 18;
    // An 18 pixel icon on the 30 pixel tile leaves 6 on each side.
    Icons::draw(p, m_content.icon,
                QRectF(g.tile.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide)), Qt::white);

    p.setFont(titleFont());
    p.setPen(palette().color(QPalette::WindowText));
    // The rectangle is one pixel wider than the width used for fitting, a margin against clipping
    // the last letter at its edge.
    p.drawText(g.title.adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fitted(titleFont(), m_content.title, g.title.width()));

    if (m_content.value && !m_content.value->isEmpty()) {
        p.setFont(valueFont());
        p.setPen(palette::secondaryText);
        p.drawText(g.value, Qt::AlignRight | Qt::AlignVCenter, fitted(valueFont(), *m_content.value, g.value.width()));
    }
    if (m_content.action)
        Icons::draw(p, m_content.opensPage ? Icons::Icon::chevronRight : Icons::Icon::upDown, g.trailing,
                    palette::chevron);
    // Drawn last so that the ring lies over the row's content, and inset by a pixel so that its
    // stroke stays inside the widget.
    if (hasFocus()) {
        p.setPen(QPen(palette::link, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

}  // namespace orvane
