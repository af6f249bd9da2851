#include "ui/link_text.h"

#include <QFocusEvent>

namespace orvane {

LinkText::LinkText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

void LinkText::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    // A plain label would first take the focus itself, with no link marked: a stop that shows
    // nothing. Reached by Tab, the first (or, going back, the last) link is marked at once.
    if (event->reason() == Qt::TabFocusReason) QLabel::focusNextPrevChild(true);
    if (event->reason() == Qt::BacktabFocusReason) QLabel::focusNextPrevChild(false);
}

}  // namespace orvane
