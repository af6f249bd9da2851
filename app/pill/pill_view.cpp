/*
 * Draws the pill as one row of child widgets and turns clicks and drags on it into calls of the
 * Actions callbacks. setState compares a text key of the new state with the key of the row on
 * show: a different key rebuilds the row, an equal key leaves the widgets in place and only passes
 * new levels to the bars. Button and link actions go through later(), so a row is not torn down
 * while one of its widgets is still handling the click. Mouse events reach the drag methods by two
 * routes, the event filter on the children and the pill's own handlers, which share m_pressed,
 * m_dragging and m_pressAt.
 */
#include "pill/pill_view.h"

#include <QApplication>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "l10n/l10n.h"
#include "pill/level_bars.h"
#include "ui/asset_path.h"
#include "ui/busy_spinner.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/palette.h"

namespace orvane {

using Icon = Icons::Icon;

namespace {

// The pill symbol's width in logical pixels.
constexpr int symbolSize = 18;

// Loaded on first use and shared by later rebuilds; if the file cannot be read, the null image is
// kept for the rest of the process.
const QImage& symbolImage() {
    static const QImage image = [] {
        QImage loaded(assetPath(QStringLiteral("symbol.png")));
        return loaded;
    }();
    return image;
}

// A drawn icon that is not a button (status icons).
class StatusIcon : public QWidget {
public:
    StatusIcon(Icon icon, const QColor& colour, QWidget* parent) : QWidget(parent), m_icon(icon), m_colour(colour) {
        setFixedSize(palette::tapSize - 6, palette::tapSize);
        // Mouse events fall through to the pill beneath, so a press on the icon can still begin a
        // drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(QPointF(0, 0), QSizeF(palette::iconSize, palette::iconSize));
        // The icon box starts at the origin and is shifted by the distance between the two
        // centres, so it stays centred whatever the widget's size.
        Icons::draw(painter, m_icon, box.translated(QRectF(rect()).center() - box.center()), m_colour);
    }

private:
    Icon m_icon;
    QColor m_colour;
};

// The sentence of the ready pill: the controller's message when it says why the text waits
// (it may not have arrived, the window in front refuses it), otherwise where to put it.
QString readyText(const PillState& s) {
    const AppLocalizations& t = orvane::tr();
    if (!s.message.isEmpty()) return s.message;
    return s.pasteLabel.isEmpty() ? t.pillTextReadyNoField() : t.pillTextReadyPlaceCursor(s.pasteLabel);
}

}  // namespace

PillView::PillView(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(palette::labelFont());
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(3, 1, 2, 1);
    m_row->setSpacing(2);
    // Builds the row of a default PillState, so m_key already matches what is on show at the first
    // setState.
    rebuild();
}

// The pill is the timer's context object: if it is destroyed before the next turn, the call is
// dropped. Empty functions are skipped here, so a button action may be left unset.
void PillView::later(const std::function<void()>& action) {
    if (!action) return;
    QTimer::singleShot(0, this, action);
}

// Joins every field that decides the widgets or texts of the row. The levels are left out, as they
// would force a rebuild at each update; the locale is in, so a change of language rebuilds the
// row. Recording while signed in, with the texts empty, nothing kept and a locale named fr, gives
// "1||in||||fr|".
QString PillView::structureKey(const PillState& s) const {
    // Starting and recording differ only in the colour of the bars.
    const Phase shape = s.phase == Phase::recording ? Phase::starting : s.phase;
    // The texts go in through a single arg() call, so a "%3" inside a message stays as it is and
    // is not replaced by a later value.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(int(shape))
        .arg(s.message, s.signedIn ? QStringLiteral("in") : QStringLiteral("out"), s.hotkeyLabel, s.pasteLabel,
             s.kept ? QStringLiteral("kept") : QString(), orvane::tr().localeName(), s.notice);
}

void PillView::setState(const PillState& state) {
    m_state = state;
    const QString key = structureKey(state);
    if (key != m_key) rebuild();
    // Needed even without a rebuild: starting and recording share a key but are announced
    // differently.
    _describe();
    // Null outside starting and recording. The flag turns true when audio arrives, which recolours
    // the bars in place.
    if (m_bars) m_bars->setLevels(state.levels, state.phase == Phase::recording);
}

void PillView::addButton(int icon, const QString& label, const QColor& colour, const std::function<void()>& action) {
    auto* button = new IconButton(Icon(icon), label, colour, this);
    // The action is captured by value, so the button does not depend on the caller's reference
    // after this call.
    connect(button, &QAbstractButton::clicked, this, [this, action] { later(action); });
    m_row->addWidget(button);
}

void PillView::addLabel(const QString& text, bool fill) {
    auto* label = new ElidedLabel(text, palette::darkBlue, this);
    if (!fill) label->setNatural();
    // Stretch 1 gives the label the spare width, which holds the buttons after it at the right
    // edge.
    m_row->addWidget(label, fill ? 1 : 0);
}

// A link is an ElidedLabel too, so labels() lists its text and press() finds it by that text.
void PillView::addLink(const QString& text, const std::function<void()>& action, bool underline) {
    auto* link = new ElidedLabel(text, palette::darkBlue, this);
    link->setAction([this, action] { later(action); }, underline);
    link->setNatural();
    m_row->addWidget(link);
}

void PillView::rebuild() {
    m_key = structureKey(m_state);
    // takeAt hands over the layout item, which must be deleted here, while the widget still
    // belongs to the pill. The widget is hidden at once because deleteLater leaves it a child
    // until the event loop runs again. Spacers have no widget.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old bars live until their deferred deletion, so the QPointer would not be null yet by
    // itself.
    m_bars = nullptr;
    const AppLocalizations& t = orvane::tr();
    const PillState& s = m_state;
    switch (s.phase) {
    case Phase::idle: {
        auto* symbol = new IconButton(symbolImage(), symbolSize, t.pillAccount(), this);
        connect(symbol, &QAbstractButton::clicked, this, [this] { later(m_actions.openPanel); });
        m_row->addWidget(symbol);
        m_row->addSpacing(2);
        if (s.signedIn)
            addLabel(s.hotkeyLabel);
        else {
            addLink(t.pillLogIn(), m_actions.openPanel, false);
            // The link has no stretch of its own, so this one takes the spare width and keeps the
            // quit button at the right.
            m_row->addStretch(1);
        }
        addButton(int(Icon::close), t.pillQuit(), palette::grey, m_actions.quit);
        break;
    }
    case Phase::starting:
    case Phase::recording:
        addButton(int(Icon::close), t.pillCancelDictation(), palette::darkBlue, m_actions.cancel);
        m_bars = new LevelBars(this);
        m_bars->setLevels(s.levels, s.phase == Phase::recording);
        // Without a notice the bars take the spare width; with one they get a fixed width and the
        // notice takes it.
        m_row->addWidget(m_bars, s.notice.isEmpty() ? 1 : 0);
        if (!s.notice.isEmpty()) {
            // The minimum is read before setFixedWidth overwrites it: a minimum of 60 would give a
            // width of 76.
            m_bars->setFixedWidth(m_bars->minimumWidth() + 16);
            m_row->addSpacing(6);
            addLabel(s.notice);
        }
        addButton(int(Icon::check), t.pillFinishAndInsert(), palette::green, m_actions.stop);
        break;
    case Phase::processing: {
        m_row->addSpacing(7);
        auto* spinner = new BusySpinner(palette::darkBlue, this);
        m_row->addWidget(spinner, 0, Qt::AlignVCenter);
        m_row->addSpacing(8);
        addLabel(t.pillProcessing());
        break;
    }
    case Phase::done:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::checkCircle, palette::green, this));
        m_row->addSpacing(3);
        // A notice wins over the message, and the standard confirmation appears only when both are
        // empty. _describe follows the same order.
        addLabel(!s.notice.isEmpty() ? s.notice : s.message.isEmpty() ? t.pillInserted() : s.message);
        break;
    case Phase::ready:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::clipboard, palette::darkBlue, this));
        m_row->addSpacing(3);
        addLabel(readyText(s));
        m_row->addSpacing(4);
        addLink(t.pillCopy(), m_actions.copyLast, true);
        m_row->addSpacing(4);
        addButton(int(Icon::close), t.pillClose(), palette::grey, m_actions.close);
        break;
    case Phase::error:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::warning, palette::red, this));
        m_row->addSpacing(3);
        addLabel(s.message);
        if (s.kept) addButton(int(Icon::refresh), t.pillRetry(), palette::darkBlue, m_actions.retry);
        // With a dictation kept, the label warns that closing discards it; the action is dismiss
        // in both cases.
        addButton(int(Icon::close), s.kept ? t.pillDiscardDictation() : t.pillClose(), palette::grey,
                  m_actions.dismiss);
        break;
    case Phase::waiting:
        m_row->addSpacing(3);
        m_row->addWidget(new StatusIcon(Icon::clipboard, palette::darkBlue, this));
        m_row->addSpacing(3);
        addLabel(s.message);
        m_row->addSpacing(4);
        addLink(t.pillCopy(), m_actions.copyLast, true);
        m_row->addSpacing(4);
        addButton(int(Icon::close), t.pillDiscardDictation(), palette::grey, m_actions.dismiss);
        break;
    }
    update();
}

// Announces the sentence that the row shows. Starting and recording without a notice show only
// bars, so they get a text of their own here.
void PillView::_describe() {
    // What a screen reader announces as the phase changes: the product, then the state.
    const AppLocalizations& t = orvane::tr();
    const PillState& s = m_state;
    QString state;
    switch (s.phase) {
    case Phase::idle: state = s.signedIn ? s.hotkeyLabel : t.pillLogIn(); break;
    case Phase::starting: state = s.notice.isEmpty() ? t.pillStarting() : s.notice; break;
    case Phase::recording: state = s.notice.isEmpty() ? t.pillListening() : s.notice; break;
    case Phase::processing: state = t.pillProcessing(); break;
    case Phase::done:
        state = !s.notice.isEmpty() ? s.notice : s.message.isEmpty() ? t.pillInserted() : s.message;
        break;
    case Phase::ready: state = readyText(s); break;
    case Phase::error:
    case Phase::waiting: state = s.message; break;
    }
    // Set only on a change: each setting is announced, and the levels arrive many times a second.
    const QString name = QStringLiteral("orvane: ") + state;
    if (accessibleName() == name) return;
    setAccessibleName(name);
    setAccessibleDescription(state);
}

QStringList PillView::labels() const {
    QStringList out;
    // Spacers return a null widget, which the cast passes on as null, so they are skipped.
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* label = qobject_cast<ElidedLabel*>(m_row->itemAt(i)->widget())) out << label->text();
    return out;
}

QStringList PillView::buttons() const {
    QStringList out;
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* button = qobject_cast<IconButton*>(m_row->itemAt(i)->widget())) out << button->text();
    return out;
}

// The first match from the left wins. Plain labels match as well as links, so true does not prove
// that an action was started, and a button's action runs only on the next turn of the event loop.
bool PillView::press(const QString& name) {
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget* w = m_row->itemAt(i)->widget();
        if (auto* button = qobject_cast<IconButton*>(w); button && button->text() == name) {
            button->click();
            return true;
        }
        if (auto* label = qobject_cast<ElidedLabel*>(w); label && label->text() == name) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            // The event passes through eventFilter first, which lets it reach the label as long as
            // no drag is under way.
            QApplication::sendEvent(label, &release);
            return true;
        }
    }
    return false;
}

void PillView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the line inside
    // the widget and sharp. On a pill of 196 by 28 the path runs from 0.5 to 195.5 across and from
    // 0.5 to 27.5 down.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Dragging: a press anywhere on the pill, children included, followed by a move beyond the
// system's drag distance moves the pill; the press then no longer counts as a click.
void PillView::childEvent(QChildEvent* event) {
    // Catches the direct children that rebuild creates. A child may still be under construction at
    // this point, so only its QObject side is used.
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool PillView::dragPress(const QPoint& global) {
    m_pressed = true;
    m_dragging = false;
    // Kept in global coordinates, which stay comparable while the pill itself moves under the
    // pointer.
    m_pressAt = global;
    return false;
}

// Returns true once a drag is under way, so eventFilter keeps the move from the child. With a drag
// distance of 10, a move by (4, 5) has length 9 and may still be a click; (6, 5) has length 11 and
// starts the drag.
bool PillView::dragMove(const QPoint& global, QObject* target) {
    if (!m_pressed) return false;
    if (!m_dragging) {
        if ((global - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return false;
        m_dragging = true;
        // The button saw the press and is drawn down; raising it this way emits no click.
        if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setDown(false);
        if (m_actions.dragStart) m_actions.dragStart();
    }
    if (m_actions.dragUpdate) m_actions.dragUpdate();
    return true;
}

// True only when a drag ended, so eventFilter swallows that release and the child does not take it
// as a click. A plain click returns false and goes through.
bool PillView::dragRelease(QObject* target) {
    m_pressed = false;
    if (!m_dragging) return false;
    m_dragging = false;
    if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setDown(false);
    if (m_actions.dragEnd) m_actions.dragEnd();
    return true;
}

bool PillView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) dragPress(e->globalPosition().toPoint());
        // The child must still get the press, since it may turn out to be a click.
        return false;
    }
    case QEvent::MouseMove: return dragMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), watched);
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) return dragRelease(watched);
        return false;
    default: return false;
    }
}

// These three handlers serve the pill's bare background and the status icons. A press that a child
// ignores also arrives here after the filter, and merely records the same point again.
void PillView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragPress(e->globalPosition().toPoint());
}

void PillView::mouseMoveEvent(QMouseEvent* e) { dragMove(e->globalPosition().toPoint(), this); }

void PillView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragRelease(this);
}

}  // namespace orvane
