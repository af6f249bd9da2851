/*
 * Shows one text at a time at the bottom of its parent: show() sets the text, places and raises
 * the label, then starts the timer that hides it.
 */
#include "panel/shell/notice.h"

#include <QAccessibleWidget>

#include "ui/palette.h"

namespace orvane {

namespace {

QAccessibleInterface* noticeAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("orvane::Notice") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

Notice::Notice(QWidget* parent) : QLabel(parent) {
    static const bool described = (QAccessible::installFactory(noticeAccessible), true);
    (void)described;
    setFont(palette::font(14));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel { background: rgba(40, 40, 44, 235); color: white; border-radius: 10px;"
                       " padding: 10px 16px; }"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void Notice::show(const QString& text) {
    setText(text);
    setAccessibleName(text);
    place();
    QLabel::show();
    raise();
    // Starting a timer that is still running restarts it, so a new text gets its full 3000 ms.
    m_timer.start(shownMs);
}

void Notice::place() {
    QWidget* area = parentWidget();
    if (!area) return;
    const int width = std::min(area->width() - 32, 520);
    // The width is fixed before adjustSize(), since the height of wrapped text depends on it. A
    // parent 400 wide gives 368, one 800 wide gives 520.
    setFixedWidth(std::max(0, width));
    adjustSize();
    move((area->width() - this->width()) / 2, area->height() - height() - 24);
}

}  // namespace orvane
