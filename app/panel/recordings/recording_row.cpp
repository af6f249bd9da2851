/*
 * Paints one row of the list by hand and lays two real buttons over its right end. The row is
 * itself a button: paintEvent draws the badge, the name and the details, while the layout holds
 * just the Copy and the menu button after a stretch. _textArea therefore reads the Copy button's
 * place to learn where the painted text must end. Clicks and menu entries run the callbacks in
 * m_actions, and an empty callback does nothing.
 */
#include "panel/recordings/recording_row.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

#include "l10n/l10n.h"
#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr int rowHeight = 58;
constexpr int margin = 12;
constexpr int badgeSize = 30;
// 12 before the badge, 30 for the badge and 12 after it.
constexpr int textLeft = 54;  // badge and its gaps; the dividers start here
constexpr int textGap = 10;   // between the texts and the buttons

QFont nameFont() { return palette::font(16); }
QFont detailsFont() { return palette::font(13); }

// A cloud fitted into `box`: a flat base with round ends under a large and a small bump.
QPainterPath cloud(const QRectF& box) {
    const double w = box.width(), h = box.height();
    QPainterPath base, large, small;
    // The corner radius is half the height of the base (0.275 of 0.55), which makes each end a
    // half circle.
    base.addRoundedRect(QRectF(box.left(), box.top() + h * 0.45, w, h * 0.55), h * 0.275, h * 0.275);
    // The radii follow the width, so the fit depends on the box's shape. With the height drawBadge
    // uses, 0.72 of the width, the top of this bump lies at 0.288 w - 0.3 w, just about the box's
    // upper edge; a flatter box would let it stick out.
    large.addEllipse(QPointF(box.left() + w * 0.58, box.top() + h * 0.4), w * 0.3, w * 0.3);
    small.addEllipse(QPointF(box.left() + w * 0.3, box.top() + h * 0.55), w * 0.2, w * 0.2);
    // United, not added: overlapping parts of one path cancel out where they cross.
    return base.united(large).united(small);
}

void drawBadge(QPainter& p, const QRectF& box, bool transcribed) {
    QPainterPath square;
    square.addRoundedRect(box, 7, 7);
    const QColor colour = transcribed ? palette::green : palette::secondaryText;
    p.fillPath(square, colour);
    // Most of the badge's width, so that the tick inside stays legible at 100 %.
    const double w = box.width() * 0.74, h = w * 0.72;
    // In a badge of 30 the cloud measures 22.2 by about 16 and sits 0.9 below the middle.
    const QRectF inner(box.center().x() - w / 2, box.center().y() - h / 2 + box.height() * 0.03, w, h);
    p.fillPath(cloud(inner), Qt::white);
    if (!transcribed) return;
    // The tick, cut out of the cloud in the badge's colour.
    p.setPen(QPen(colour, std::max(2.0, w * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(inner.left() + w * 0.33, inner.top() + h * 0.64);
    tick.lineTo(inner.left() + w * 0.46, inner.top() + h * 0.78);
    tick.lineTo(inner.left() + w * 0.7, inner.top() + h * 0.46);
    p.drawPath(tick);
}

// An entry of `menu` in `colour` (a menu draws every action in one colour), which closes the
// menu and runs `chosen`.
void menuEntry(QMenu* menu, const char* name, const QString& text, const QColor& colour, std::function<void()> chosen) {
    auto* entry = new QPushButton(text);
    entry->setObjectName(QLatin1String(name));
    entry->setFont(palette::font(14));
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 7px 18px; border: none; color: %1; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(colour.name(), palette::windowGrey.name()));
    auto* action = new QWidgetAction(menu);
    // The action takes ownership of the button and the menu owns the action, so neither is deleted
    // by hand.
    action->setDefaultWidget(entry);
    menu->addAction(action);
    // A click on a widget inside a menu does not close the menu by itself. It is closed before
    // `chosen` runs, so that a dialog opened there does not meet an open popup.
    QObject::connect(entry, &QPushButton::clicked, menu, [menu, chosen = std::move(chosen)] {
        menu->close();
        chosen();
    });
}

}  // namespace

RecordingRow::RecordingRow(Recording recording, QString details, Actions actions, QWidget* parent)
    : QAbstractButton(parent),
      m_recording(std::move(recording)),
      m_details(std::move(details)),
      m_actions(std::move(actions)),
      m_copy(new QPushButton),
      m_more(new QToolButton) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    const AppLocalizations& t = orvane::tr();
    // paintEvent draws shownName() instead of this text, which supplies the accessible name below.
    setText(_untitled() ? t.recordingsUntitled() : QString::fromStdString(m_recording.name));
    setAccessibleName(text());
    setAccessibleDescription(m_details);
    // Without an open action the row takes no focus, as pressing it would do nothing.
    setFocusPolicy(m_actions.open ? Qt::StrongFocus : Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actions.open) m_actions.open();
    });

    m_copy->setFont(palette::font(14));
    m_copy->setEnabled(m_recording.transcribed);
    m_copy->setCursor(Qt::ArrowCursor);
    // Wide enough for "Copied" in every language, so the row does not move when it changes.
    const QFontMetrics metrics(m_copy->font());
    // The 24 pixels leave room around the wider of the two texts.
    m_copy->setMinimumWidth(
        std::max(metrics.horizontalAdvance(t.recordingsCopy()), metrics.horizontalAdvance(t.msgCopied())) + 24);
    m_copy->setText(t.recordingsCopy());
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (m_actions.copy) m_actions.copy();
    });

    m_more->setText(QStringLiteral("•••"));
    m_more->setFont(palette::font(11, true));
    m_more->setToolTip(t.recordingsMoreActions());
    m_more->setAccessibleName(t.recordingsMoreActions());
    m_more->setAutoRaise(true);
    m_more->setCursor(Qt::ArrowCursor);
    m_more->setFixedSize(32, 28);
    m_more->setPopupMode(QToolButton::InstantPopup);
    // Hides the arrow that Qt adds to a tool button with a menu.
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    palette::setColour(*m_more, QPalette::ButtonText, palette::secondaryText);
    auto* menu = new QMenu(m_more);
    // The entries may capture `this`: the menu belongs to m_more, which becomes a child of the row
    // through the layout below, so it cannot outlive the row.
    menuEntry(menu, "rename", t.recordingsRename(), palette::text, [this] {
        if (m_actions.rename) m_actions.rename();
    });
    // The destructive entry in red.
    menuEntry(menu, "delete", t.recordingsDelete(), palette::red, [this] {
        if (m_actions.remove) m_actions.remove();
    });
    m_more->setMenu(menu);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, margin - 4, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(m_copy, 0, Qt::AlignVCenter);
    layout->addWidget(m_more, 0, Qt::AlignVCenter);
}

void RecordingRow::setCopied(bool copied) {
    if (m_copied == copied) return;
    m_copied = copied;
    m_copy->setText(copied ? orvane::tr().msgCopied() : orvane::tr().recordingsCopy());
}

// The height is binding and the width is not: the size policy is fixed vertically and expanding
// horizontally.
QSize RecordingRow::sizeHint() const { return {320, rowHeight}; }

// With the Copy button starting at 400 the text may run from 54 to 390, a width of 336. In a row
// too narrow for any text the width is 0, never negative.
QRectF RecordingRow::_textArea() const {
    const double right = m_copy->geometry().left() - textGap;
    return QRectF(textLeft, 0, std::max(0.0, right - textLeft), height());
}

bool RecordingRow::_untitled() const { return QString::fromStdString(m_recording.name).trimmed().isEmpty(); }

QString RecordingRow::shownName() const {
    // A recording without a name reads "Untitled" in grey rather than leaving its first line empty.
    const QString name = _untitled() ? orvane::tr().recordingsUntitled() : QString::fromStdString(m_recording.name);
    // Measured in the font that paintEvent draws with; if the two differed, the name would be cut
    // too early or run under the button.
    return QFontMetrics(nameFont()).elidedText(name, Qt::ElideRight, static_cast<int>(_textArea().width()));
}

QString RecordingRow::shownDetails() const {
    return QFontMetrics(detailsFont()).elidedText(m_details, Qt::ElideRight, static_cast<int>(_textArea().width()));
}

void RecordingRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawBadge(p, QRectF(margin, (height() - badgeSize) / 2.0, badgeSize, badgeSize), m_recording.transcribed);
    const QRectF area = _textArea();
    const double middle = height() / 2.0;
    p.setPen(_untitled() ? palette::secondaryText : palette::text);
    p.setFont(nameFont());
    // In a row of 58 the middle is 29: the name stands on the bottom of the band from 7 to 29, and
    // the details hang from the top of the one from 30 to 50. The two lines so stay together
    // whatever the heights of their fonts.
    p.drawText(QRectF(area.left(), middle - 22, area.width(), 22), Qt::AlignLeft | Qt::AlignBottom, shownName());
    p.setPen(palette::secondaryText);
    p.setFont(detailsFont());
    p.drawText(QRectF(area.left(), middle + 1, area.width(), 20), Qt::AlignLeft | Qt::AlignTop, shownDetails());
    if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
}

}  // namespace orvane
