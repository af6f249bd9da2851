#include "panel/shell/form_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

FormRow::FormRow(const QString& label, QWidget* control, std::function<void()> action, bool wideLabel, QWidget* parent)
    : QAbstractButton(parent), m_label(new QLabel(label, this)), m_control(control), m_action(std::move(action)) {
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
        m_label->setFixedWidth(labelColumn);
        layout->addWidget(m_label);
        layout->addWidget(control, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    setText(label);
    setAccessibleName(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    setAction(std::move(m_action));
}

void FormRow::setAction(std::function<void()> action) {
    m_action = std::move(action);
    const bool controlTakesFocus = m_control->focusPolicy() != Qt::NoFocus;
    setFocusPolicy(m_action && !controlTakesFocus ? Qt::StrongFocus : Qt::NoFocus);
    if (m_action)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void FormRow::setValueText(const QString& value) {
    setAccessibleName(value.isEmpty() ? text() : text() + QStringLiteral(", ") + value);
}

void FormRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_action && isDown()) p.fillRect(rect(), palette::windowGrey);
    if (hasFocus()) focusMark::draw(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
}

}  // namespace orvane
