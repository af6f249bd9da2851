#include "panel/shell/row.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/focus_mark.h"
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
QString fitted(const QFont& font, const QString& text, double width, Qt::TextElideMode mode = Qt::ElideRight) {
    if (naturalWidth(font, text) <= width) return text;
    return QFontMetrics(font).elidedText(text, mode, static_cast<int>(width));
}

// The title on one line when it fits in `limit`, else broken into two (at a space where it
// can be), the second cut with an ellipsis when the two do not hold it all.
QStringList titleLines(const QString& title, int limit) {
    const QFont font = titleFont();
    if (naturalWidth(font, title) <= limit || limit <= 0) return {title};
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(limit);
    layout.endLayout();
    const int split = first.textLength();
    if (split <= 0 || split >= title.size()) return {title};
    return {title.left(split).trimmed(), fitted(font, title.mid(split).trimmed(), limit)};
}

// The title in two lines no wider than `width`, when two hold it whole.
std::optional<QStringList> wholeInTwoLines(const QString& title, int width) {
    if (width <= 0) return std::nullopt;
    const QStringList lines = titleLines(title, width);
    if (lines.size() > 2) return std::nullopt;
    for (const QString& line : lines)
        if (naturalWidth(titleFont(), line) > width) return std::nullopt;
    if (lines.join(QLatin1Char(' ')).simplified() != title.simplified()) return std::nullopt;  // cut
    return lines;
}

int linesHeight(int lines) {
    if (lines <= 1) return rowHeight;
    return std::max(rowHeight, static_cast<int>(std::ceil(QFontMetricsF(titleFont()).lineSpacing() * lines)) + 10);
}

}  // namespace

Row::Row(Content content, QWidget* parent) : QAbstractButton(parent), m_content(std::move(content)) {
    setFocusPolicy(m_content.action ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(true);
    if (m_content.action) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_content.action) m_content.action();
        });
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _describe();
}

void Row::setValue(std::optional<QString> value) {
    m_content.value = std::move(value);
    _describe();
    updateGeometry();
    update();
}

void Row::_describe() {
    // "Insertion, Simulated typing": what the row is and its value.
    const QString value = m_content.value.value_or(QString());
    setText(m_content.title);
    setAccessibleName(value.isEmpty() ? m_content.title : m_content.title + QStringLiteral(", ") + value);
    setAccessibleDescription(value);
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
    const double middle = size.height() / 2.0;
    g.tile = QRectF(margin, middle - tileSize / 2.0, tileSize, tileSize);
    const bool hasAction = static_cast<bool>(m_content.action);
    const int limit = titleWidthLimit(size.width(), m_content.value, hasAction);
    g.titleLines = _titleLines(size.width());
    int titleWidth = 0;
    for (const QString& line : g.titleLines) titleWidth = std::max(titleWidth, naturalWidth(titleFont(), line));
    titleWidth = std::min(titleWidth, limit);
    g.title = QRectF(titleLeft, 0, titleWidth, size.height());
    const double right = size.width() - margin - (hasAction ? trailingSize + trailingGap : 0);
    if (m_content.value) {
        const double left = g.title.right() + valueGap;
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

QStringList Row::_titleLines(int width) const {
    const bool hasAction = static_cast<bool>(m_content.action);
    QStringList lines = titleLines(m_content.title, titleWidthLimit(width, m_content.value, hasAction));
    if (!m_content.value || m_content.value->isEmpty()) return lines;
    // A value that would be cut beside the title gets its whole width when the title, in two
    // lines, still reads whole in what is left ("Genre pour les / accords   Non précisé").
    const int room = width - titleLeft - margin - valueGap - (hasAction ? trailingSize + trailingGap : 0);
    int titleWidth = 0;
    for (const QString& line : lines) titleWidth = std::max(titleWidth, naturalWidth(titleFont(), line));
    const int valueWidth = naturalWidth(valueFont(), *m_content.value);
    if (titleWidth + valueWidth <= room) return lines;
    if (const auto narrower = wholeInTwoLines(m_content.title, std::min(titleWidth, room - valueWidth)))
        return *narrower;
    return lines;
}

int Row::heightForWidth(int width) const { return linesHeight(_titleLines(width).size()); }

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
    Icons::draw(p, m_content.icon,
                QRectF(g.tile.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide)), Qt::white);

    p.setFont(titleFont());
    p.setPen(palette().color(QPalette::WindowText));
    const double lineHeight = QFontMetricsF(titleFont()).lineSpacing();
    const double top = g.title.center().y() - lineHeight * g.titleLines.size() / 2;
    for (int i = 0; i < g.titleLines.size(); ++i)
        p.drawText(QRectF(g.title.left(), top + i * lineHeight, g.title.width() + 1, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, fitted(titleFont(), g.titleLines[i], g.title.width()));

    if (m_content.value && !m_content.value->isEmpty()) {
        p.setFont(valueFont());
        p.setPen(palette::secondaryText);
        p.drawText(g.value, Qt::AlignRight | Qt::AlignVCenter,
                   fitted(valueFont(), *m_content.value, g.value.width(),
                          m_content.keepValueEnd ? Qt::ElideLeft : Qt::ElideRight));
    }
    if (m_content.action)
        Icons::draw(p, m_content.opensPage ? Icons::Icon::chevronRight : Icons::Icon::upDown, g.trailing,
                    palette::chevron);
    if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
}

}  // namespace orvane
