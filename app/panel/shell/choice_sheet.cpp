/*
 * Lays a dimmed sheet over its parent and turns one pick into a future. An option's toggle,
 * Cancel, Escape and a press outside the panel all end in choose(), which settles the promise
 * once, hides the sheet and deletes it later. The options sit in a scrolling card above the Cancel
 * card, and m_buttons plus m_cancel form the ring that Tab walks. The sheet does not size itself:
 * whoever creates it sets its geometry.
 */
#include "panel/shell/choice_sheet.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "ui/focus_mark.h"
#include "ui/icons.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// One option: its label, and a check mark when it is the current value.
class OptionButton : public QAbstractButton {
public:
    OptionButton(const QString& label, bool current, QWidget* parent) : QAbstractButton(parent), m_current(current) {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        // Set while nothing is connected to toggled yet, so ticking the current option here does
        // not count as a choice.
        setChecked(current);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {200, 44}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown()) p.fillRect(rect(), palette::windowGrey);
        if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
        p.setFont(palette::font(16));
        p.setPen(palette().color(QPalette::WindowText));
        // The right 40 stay free on every row, ticked or not: the mark runs from width - 34 to
        // width - 14, so a long label is cut 6 before it.
        const QRect label = rect().adjusted(Card::formIndent, 0, -40, 0);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
        if (m_current)
            Icons::draw(p, Icons::Icon::check, QRectF(width() - 34, height() / 2.0 - 10, 20, 20), palette::link);
    }

private:
    bool m_current;
};

}  // namespace

ChoiceSheet::ChoiceSheet(std::vector<Option> options, const QString& current, QWidget* parent)
    : QWidget(parent), m_panel(new QWidget(this)) {
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 40, 12, 12);
    outer->addStretch(1);
    outer->addWidget(m_panel);

    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(8);
    auto* list = new Card(Card::formIndent);
    for (const Option& option : options) {
        auto* button = new OptionButton(option.label, option.key == current, list);
        // Toggled, not clicked: assistive technology toggles a checkable button without a click.
        connect(button, &QAbstractButton::toggled, this, [this, key = option.key] { choose(key); });
        list->add(button);
        m_buttons.push_back(button);
    }
    // Long lists scroll inside the sheet.
    auto* scroll = m_scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the card shows: its rounded corners over the dimmed window.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() turned the card's background filling on, so this must come after it.
    list->setAutoFillBackground(false);
    scroll->setMaximumHeight(static_cast<int>(options.size()) * 44 + 4);
    panelLayout->addWidget(scroll);

    auto* cancel = new Card(Card::formIndent);
    auto* cancelButton = new QPushButton(orvane::tr().cancel(), cancel);
    cancelButton->setFlat(true);
    cancelButton->setMinimumHeight(44);
    cancelButton->setFont(palette::font(16, true));
    cancelButton->setCursor(Qt::PointingHandCursor);
    connect(cancelButton, &QPushButton::clicked, this, [this] { choose(std::nullopt); });
    cancel->add(cancelButton);
    m_cancel = cancelButton;
    panelLayout->addWidget(cancel);

    if (!m_buttons.empty()) {
        auto at = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.key == current; });
        m_buttons[at == options.end() ? 0 : std::distance(options.begin(), at)]->setFocus();
    }
}

// Covers a sheet destroyed without a choice, for instance with its parent. It also runs after
// choose(), whose value must stand.
ChoiceSheet::~ChoiceSheet() { m_promise.set(std::nullopt); }

// The first call wins; a second press before the deferred deletion does nothing. deleteLater() is
// needed because the call often comes from a signal of a child button, which must outlive its own
// handler.
void ChoiceSheet::choose(std::optional<QString> key) {
    if (m_promise.isDone()) return;
    m_promise.set(std::move(key));
    hide();
    deleteLater();
}

bool ChoiceSheet::focusNextPrevChild(bool next) {
    std::vector<QWidget*> stops = m_buttons;
    stops.push_back(m_cancel);
    const auto at = std::find(stops.begin(), stops.end(), focusWidget());
    const long count = static_cast<long>(stops.size());
    long target = next ? 0 : count - 1;
    // Adding count keeps the remainder from going negative. With 3 options and Cancel, count is 4:
    // Tab from Cancel gives (3 + 1 + 4) % 4 = 0, Shift+Tab from the first option gives (0 - 1 + 4)
    // % 4 = 3.
    if (at != stops.end()) target = ((at - stops.begin()) + (next ? 1 : -1) + count) % count;
    QWidget* stop = stops[static_cast<std::size_t>(target)];
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (m_scroll->widget() && m_scroll->widget()->isAncestorOf(stop)) m_scroll->ensureWidgetVisible(stop, 0, 0);
    // Reporting the move as done, even at the ends, keeps Qt from passing the focus to widgets
    // under the sheet.
    return true;
}

void ChoiceSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 90));
}

void ChoiceSheet::mousePressEvent(QMouseEvent* event) {
    // A press in the gap between the two cards also arrives here, so the whole panel counts as
    // inside.
    if (!m_panel->geometry().contains(event->position().toPoint())) choose(std::nullopt);
}

void ChoiceSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        choose(std::nullopt);
    else
        QWidget::keyPressEvent(event);
}

}  // namespace orvane
