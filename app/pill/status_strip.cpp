/*
 * Shows a PillState as one row of labels, buttons and icons, and turns clicks and drags into the
 * caller's callbacks. show() stores the state and compares a key of everything that shapes the
 * row; the row is rebuilt only when the key differs, otherwise just the level bars are updated.
 * Clicks pass through later(). An event filter on the child widgets feeds the same three drag
 * methods as the strip's own mouse handlers, so a drag can begin on a button as well as on the
 * background.
 */
#include "pill/status_strip.h"

#include <QApplication>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "pill/asset_path.h"
#include "pill/busy_spinner.h"
#include "pill/icon_button.h"
#include "pill/level_bars.h"
#include "pill/pill_icons.h"
#include "pill/pill_style.h"
#include "pill/strip_label.h"
#include "settings/l10n.h"

namespace orvane {

using Icon = PillIcons::Icon;

namespace {

const QImage& symbolImage() {
    // Loaded on the first call and then shared, so rebuilding the idle row does not read the file
    // again.
    static const QImage image = [] {
        QImage loaded(assetPath(QStringLiteral("symbol.png")));
        return loaded;
    }();
    return image;
}

// A drawn icon that is not a button (status icons).
class StatusIcon : public QWidget {
public:
    StatusIcon(Icon icon, const QColor& colour, QWidget* parent)
        : QWidget(parent), m_icon(icon), m_colour(colour) {
        setFixedSize(pillStyle::tapSize - 6, pillStyle::tapSize);
        // Mouse events pass through the icon to the strip beneath, so a press on it can still
        // start a drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(QPointF(0, 0), QSizeF(pillStyle::iconSize, pillStyle::iconSize));
        // The box starts at the origin, so shifting it by the difference between the two centres
        // puts the icon in the middle of the widget.
        PillIcons::draw(painter, m_icon, box.translated(QRectF(rect()).center() - box.center()), m_colour);
    }

private:
    Icon m_icon;
    QColor m_colour;
};

}  // namespace

StatusStrip::StatusStrip(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background for this widget, so paintEvent() must go on filling the
    // whole rectangle or stale pixels would show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(pillStyle::labelFont());
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(3, 1, 2, 1);
    m_row->setSpacing(2);
    // Needs m_row, and gives m_key a value for the default state before the first show().
    rebuild();
}

void StatusStrip::later(const std::function<void()>& action) {
    if (!action) return;
    // The action may change the phase and so rebuild the row, which must not happen while the
    // clicked child is still handling its event. The strip is the timer's context object, so a
    // pending action is dropped if the strip is destroyed.
    QTimer::singleShot(0, this, action);
}

// Whatever changes the widgets of the row or their texts must be part of this key, or show() would
// leave the old row in place. The locale is included because the texts are translated; the levels
// are left out because they go straight to the bars.
QString StatusStrip::structureKey(const PillState& s) const {
    // Starting and recording differ only in the colour of the bars.
    const Phase shape = s.phase == Phase::recording ? Phase::starting : s.phase;
    // The six strings go in through one multi-argument arg() call, so a message that itself
    // contains "%3" is not expanded by a later substitution.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(int(shape))
        .arg(s.message, s.signedIn ? QStringLiteral("in") : QStringLiteral("out"), s.hotkeyLabel,
             s.pasteLabel, s.kept ? QStringLiteral("kept") : QString(), orvane::tr().localeName());
}

void StatusStrip::show(const PillState& state) {
    m_state = state;
    const QString key = structureKey(state);
    if (key != m_key) rebuild();
    // Done even when the key is unchanged: going from starting to recording causes no rebuild, and
    // this call is what tells the bars about it.
    if (m_bars) m_bars->setLevels(state.levels, state.phase == Phase::recording);
}

void StatusStrip::addButton(int icon, const QString& label, const QColor& colour,
                            const std::function<void()>& action) {
    auto* button = new IconButton(Icon(icon), label, colour, this);
    // The action is captured by copy, since the click comes after the reference parameter has
    // gone.
    connect(button, &QAbstractButton::clicked, this, [this, action] { later(action); });
    m_row->addWidget(button);
}

void StatusStrip::addLabel(const QString& text, bool fill) {
    auto* label = new StripLabel(text, pillStyle::darkBlue, this);
    // A filling label takes the spare width and is elided when there is too little; a natural one
    // keeps the width of its text.
    if (!fill) label->setNatural();
    m_row->addWidget(label, fill ? 1 : 0);
}

void StatusStrip::addLink(const QString& text, const std::function<void()>& action, bool underline) {
    auto* link = new StripLabel(text, pillStyle::darkBlue, this);
    link->setAction([this, action] { later(action); }, underline);
    link->setNatural();
    m_row->addWidget(link);
}

void StatusStrip::rebuild() {
    m_key = structureKey(m_state);
    // takeAt() hands over the layout item, which is deleted here, but not its widget. The widget
    // is hidden at once and destroyed later by the event loop, in case it is still on the call
    // stack. Spacings have no widget.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old bars are only due for deletion, so the pointer is cleared by hand; otherwise show()
    // could go on feeding a hidden widget.
    m_bars = nullptr;
    const AppLocalizations& t = orvane::tr();
    const PillState& s = m_state;
    switch (s.phase) {
    case Phase::idle: {
        auto* symbol = new IconButton(symbolImage(), pillStyle::symbolSize, t.pillAccount(), this);
        connect(symbol, &QAbstractButton::clicked, this, [this] { later(m_actions.openPanel); });
        m_row->addWidget(symbol);
        m_row->addSpacing(2);
        if (s.signedIn) addLabel(s.hotkeyLabel);
        else {
            addLink(t.pillLogIn(), m_actions.openPanel, false);
            m_row->addStretch(1);
        }
        addButton(int(Icon::close), t.pillQuit(), pillStyle::grey, m_actions.quit);
        break;
    }
    case Phase::starting:
    case Phase::recording:
        addButton(int(Icon::close), t.pillCancelDictation(), pillStyle::darkBlue, m_actions.cancel);
        m_bars = new LevelBars(this);
        m_bars->setLevels(s.levels, s.phase == Phase::recording);
        m_row->addWidget(m_bars, 1);
        addButton(int(Icon::check), t.pillFinishAndInsert(), pillStyle::green, m_actions.stop);
        break;
    case Phase::processing: {
        m_row->addSpacing(7);
        auto* spinner = new BusySpinner(pillStyle::darkBlue, this);
        m_row->addWidget(spinner, 0, Qt::AlignVCenter);
        m_row->addSpacing(8);
        addLabel(t.pillProcessing());
        break;
    }
    case Phase::done:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::checkCircle, pillStyle::green, this));
        m_row->addSpacing(3);
        addLabel(s.message.isEmpty() ? t.pillInserted() : s.message);
        break;
    case Phase::ready:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::clipboard, pillStyle::darkBlue, this));
        m_row->addSpacing(3);
        // An empty paste label means there is no shortcut to name, so the other sentence is used.
        addLabel(s.pasteLabel.isEmpty() ? t.pillTextReadyNoField() : t.pillTextReadyPlaceCursor(s.pasteLabel));
        m_row->addSpacing(4);
        addLink(t.pillCopy(), m_actions.copyLast, true);
        m_row->addSpacing(4);
        addButton(int(Icon::close), t.pillClose(), pillStyle::grey, m_actions.close);
        break;
    case Phase::error:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::warning, pillStyle::red, this));
        m_row->addSpacing(3);
        addLabel(s.message);
        // A kept dictation adds the retry button and renames the last one to say that the
        // dictation is discarded; under either name that button runs dismiss.
        if (s.kept) addButton(int(Icon::refresh), t.pillRetry(), pillStyle::darkBlue, m_actions.retry);
        addButton(int(Icon::close), s.kept ? t.pillDiscardDictation() : t.pillClose(), pillStyle::grey,
                  m_actions.dismiss);
        break;
    }
    update();
}

QStringList StatusStrip::labels() const {
    QStringList out;
    // Spacings and stretches have a null widget(), for which qobject_cast gives null, so they are
    // skipped. Links are StripLabels too and are listed here.
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* label = qobject_cast<StripLabel*>(m_row->itemAt(i)->widget())) out << label->text();
    return out;
}

QStringList StatusStrip::buttons() const {
    QStringList out;
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* button = qobject_cast<IconButton*>(m_row->itemAt(i)->widget())) out << button->text();
    return out;
}

bool StatusStrip::press(const QString& name) {
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget* w = m_row->itemAt(i)->widget();
        if (auto* button = qobject_cast<IconButton*>(w); button && button->text() == name) {
            button->click();
            return true;
        }
        if (auto* label = qobject_cast<StripLabel*>(w); label && label->text() == name) {
            // A StripLabel acts on the release alone, so a left release at (1, 1), inside its
            // rectangle, is enough. The event filter lets it through as long as no drag is under
            // way.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &release);
            return true;
        }
    }
    return false;
}

void StatusStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), pillStyle::background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pillStyle::border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the border on whole
    // pixels: a strip of 100 by 30 gets a rectangle from (0.5, 0.5) to (99.5, 29.5).
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Dragging: a press anywhere on the pill, children included, followed by a move beyond the
// system's drag distance moves the pill; the press then no longer counts as a click.
void StatusStrip::childEvent(QChildEvent* event) {
    // Installed as each child arrives, so widgets made by rebuild() need no wiring of their own.
    // The child may still be under construction here, so only its QObject side is used.
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool StatusStrip::dragPress(const QPoint& global) {
    m_pressed = true;
    m_dragging = false;
    m_pressAt = global;
    // False lets the child see the press, as it is not yet known whether a click or a drag will
    // follow.
    return false;
}

bool StatusStrip::dragMove(const QPoint& global, QObject* target) {
    if (!m_pressed) return false;
    if (!m_dragging) {
        // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 3
        // down gives 9 and is still a click, and one more pixel starts the drag.
        if ((global - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return false;
        m_dragging = true;
        // The button took the press before the drag was recognised, so it is raised again without
        // emitting a click.
        if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setDown(false);
        if (m_actions.dragStart) m_actions.dragStart();
    }
    if (m_actions.dragUpdate) m_actions.dragUpdate();
    return true;
}

bool StatusStrip::dragRelease(QObject* target) {
    m_pressed = false;
    // Without a drag the release goes on to the child, which completes its click; after a drag the
    // filter swallows it.
    if (!m_dragging) return false;
    m_dragging = false;
    if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setDown(false);
    if (m_actions.dragEnd) m_actions.dragEnd();
    return true;
}

bool StatusStrip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) dragPress(e->globalPosition().toPoint());
        return false;
    }
    case QEvent::MouseMove:
        return dragMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), watched);
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return dragRelease(watched);
        return false;
    default:
        return false;
    }
}

// Reached for presses on the strip itself and for those a child ignores, so dragPress() can run
// twice for one press; the second call just sets the same values again.
void StatusStrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragPress(e->globalPosition().toPoint());
}

void StatusStrip::mouseMoveEvent(QMouseEvent* e) { dragMove(e->globalPosition().toPoint(), this); }

void StatusStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragRelease(this);
}

}  // namespace orvane
