/*
 * Lays a label and its control on one line and, when given an action, makes the row itself
 * clickable, with a pointing hand to show it.
 */
#include "panel/shell/form_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "ui/palette.h"

namespace orvane {

FormRow::FormRow(const QString& label, QWidget* control, std::function<void()> action, bool wideLabel, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_control(control), m_action(std::move(action)) {
    m_label->setFont(palette::font(16));
    setMinimumHeight(minimumHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 4, 14, 4);
    layout->setSpacing(8);
    if (wideLabel) {
        layout->addWidget(m_label, 1);
        layout->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_label->setFixedWidth(labelColumn);
        layout->addWidget(m_label);
        // The stretch gives the control's cell the rest of the row; the alignment keeps the
        // control at its own size at the right end instead of filling the cell.
        layout->addWidget(control, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_action) setCursor(Qt::PointingHandCursor);
}

void FormRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row runs nothing, so dragging away calls the click off.
    if (m_action && rect().contains(event->position().toPoint())) m_action();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace orvane
