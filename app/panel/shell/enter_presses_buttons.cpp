/*
 * An event filter on the application, which sees a key press before its target does and turns a
 * plain Enter on a focused, enabled button into a click().
 */
#include "panel/shell/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace orvane {

void EnterPressesButtons::install() {
    if (!qApp || qApp->findChild<EnterPressesButtons*>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new EnterPressesButtons(qApp));
}

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that one alone is let through.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled() || !button->hasFocus()) return false;
    // A held key clicks once; its repeats are swallowed.
    if (!key->isAutoRepeat()) button->click();
    return true;
}

}  // namespace orvane
