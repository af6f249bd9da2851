/*
 * Builds a form line as a button that lays out a label and a control, and describes it to
 * assistive technology. Taps and accessible actions arrive as clicked, whose one handler runs
 * whatever m_action holds at that moment. setAction() decides from the action and the control's
 * focus policy whether the line takes the focus, and the accessible role is read from that same
 * state on each query, so the two stay in step.
 */
#include "panel/shell/form_row.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// What assistive technology is told of a line: with an action of its own a button (a check box
// when it ticks), pressed or toggled as a tap would; otherwise only the group of its label and
// its control (a text field, a switch), which is what the user works.
class FormRowAccessible : public QAccessibleWidget {
public:
    explicit FormRowAccessible(FormRow* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QAccessible::Role role() const override {
        if (!isButton()) return QAccessible::Grouping;
        return line()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (isButton() && line()->isCheckable()) {
            state.checkable = true;
            state.checked = line()->isChecked();
        }
        return state;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (isButton()) names.prepend(line()->isCheckable() ? toggleAction() : pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        // click() takes the same path as a tap, so the action runs and a checkable line flips its
        // tick.
        if (isButton() && (name == pressAction() || name == toggleAction()))
            line()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    FormRow* line() const { return static_cast<FormRow*>(widget()); }
    // A line whose control takes the focus (a text field) is only its frame.
    bool isButton() const { return line()->hasAction() && line()->focusPolicy() != Qt::NoFocus; }
};

QAccessibleInterface* formRowAccessible(const QString& key, QObject* object) {
    // Qt offers the object's class name and then those of its base classes, so a class derived
    // from FormRow can get this description too.
    if (key == QLatin1String("orvane::FormRow") && object && object->isWidgetType())
        return new FormRowAccessible(static_cast<FormRow*>(object));
    return nullptr;
}

}  // namespace

FormRow::FormRow(const QString& label, QWidget* control, std::function<void()> action, bool wideLabel, QWidget* parent)
    : QAbstractButton(parent), m_label(new QLabel(label, this)), m_control(control), m_action(std::move(action)) {
    // The static's initialiser installs the factory with the first row built and is skipped for
    // later ones.
    static const bool described = (QAccessible::installFactory(formRowAccessible), true);
    (void)described;
    m_label->setFont(palette::font(16));
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 4, 14, 4);
    layout->setSpacing(8);
    if (wideLabel) {
        layout->addWidget(m_label, 1);
        layout->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        // In a row 400 wide the label spans 14 to 144 and the control gets 152 to 386, against its
        // right end.
        m_label->setFixedWidth(labelColumn);
        layout->addWidget(m_label);
        layout->addWidget(control, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    setText(label);
    setAccessibleName(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    // Puts the same action back, to set the focus policy and cursor that go with it.
    setAction(std::move(m_action));
}

void FormRow::setAction(std::function<void()> action) {
    m_action = std::move(action);
    // Read only now: a control whose focus policy changes later needs another setAction() call.
    const bool controlTakesFocus = m_control->focusPolicy() != Qt::NoFocus;
    setFocusPolicy(m_action && !controlTakesFocus ? Qt::StrongFocus : Qt::NoFocus);
    if (m_action)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void FormRow::setValueText(const QString& value) {
    // Built from text(), not from the previous name, so a new value replaces the old one and an
    // empty one leaves the label alone.
    setAccessibleName(value.isEmpty() ? text() : text() + QStringLiteral(", ") + value);
}

void FormRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_action && isDown()) p.fillRect(rect(), palette::windowGrey);
    if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
}

}  // namespace orvane
