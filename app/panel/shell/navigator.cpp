/*
 * Keeps a stack of full-size pages over one root widget and answers each push() with a future. A
 * page's finish() calls the handler that push() stored in it, which runs _close(), gives the focus
 * back to the opener and then settles the promise. m_pages holds the open pages, bottom first; a
 * finished page leaves it at once, though its widget may still be sliding out. Choice sheets are
 * plain children outside that stack.
 */
#include "panel/shell/navigator.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include "panel/shell/notice.h"
#include "panel/shell/page.h"

namespace orvane {

namespace {

constexpr int transitionMs = 180;

// The animation belongs to the widget: if the widget is deleted first, the animation goes too and
// done never runs.
void slide(QWidget* widget, QPoint from, QPoint to, std::function<void()> done = {}) {
    auto* animation = new QPropertyAnimation(widget, "pos", widget);
    animation->setDuration(transitionMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    if (done) QObject::connect(animation, &QPropertyAnimation::finished, widget, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent), m_notice(new Notice(this)) {}

// Iterates over a copy, since each finish() erases its page from m_pages through _close().
Navigator::~Navigator() {
    // Whoever waits for a page learns that it closed without a result.
    for (Page* page : std::vector<Page*>(m_pages)) page->finish();
}

void Navigator::setRoot(QWidget* root) {
    for (Page* page : std::vector<Page*>(m_pages)) {
        page->finish();
    }
    if (m_root) {
        m_root->hide();
        m_root->deleteLater();
    }
    m_root = root;
    root->setParent(this);
    root->setGeometry(rect());
    root->show();
    // Goes below the notice and any finished pages still sliding out.
    root->lower();
}

Future<std::optional<QVariant>> Navigator::push(Page* page) {
    auto promise = std::make_shared<Promise<std::optional<QVariant>>>();
    page->setParent(this);
    page->setGeometry(rect());
    // Once the page closes, the keyboard goes back to the control that opened it.
    QPointer<QWidget> opener = QApplication::focusWidget();
    page->m_onFinish = [this, page, promise, opener](std::optional<QVariant> result) {
        // Comes first because it shows the screen below again: until then an opener on that screen
        // is hidden and would not get the focus. The promise comes last, so whoever continues from
        // it finds the page already off the stack.
        _close(page, result);
        if (opener && opener->isVisible()) opener->setFocus(Qt::OtherFocusReason);
        promise->set(std::move(result));
    };
    QWidget* covered = m_pages.empty() ? m_root : m_pages.back();
    m_pages.push_back(page);
    page->show();
    page->raise();
    m_notice->raise();
    page->setFocus();
    // The screen below is hidden once covered, so that neither Tab nor assistive technology
    // reaches into it; it shows again as the page leaves.
    const auto hideCovered = [covered = QPointer<QWidget>(covered), page = QPointer<Page>(page), this] {
        if (covered && page && !m_pages.empty() && m_pages.back() == page) covered->hide();
    };
    if (m_animated)
        slide(page, QPoint(width(), 0), QPoint(0, 0), hideCovered);
    else
        hideCovered();
    return promise->future();
}

void Navigator::_close(Page* page, std::optional<QVariant>) {
    // Taken before the erase. When a lower page closes, as in setRoot() with several pages open,
    // the ones above stay and nothing below is shown.
    const bool onTop = !m_pages.empty() && m_pages.back() == page;
    std::erase(m_pages, page);
    if (QWidget* below = m_pages.empty() ? m_root : m_pages.back(); onTop && below) below->show();
    if (m_animated && isVisible())
        slide(page, page->pos(), QPoint(width(), 0), [page] { page->deleteLater(); });
    else
        page->deleteLater();
}

void Navigator::notify(const QString& text) { m_notice->show(text); }

Future<std::optional<QString>> Navigator::choose(std::vector<ChoiceSheet::Option> options, const QString& current) {
    QPointer<QWidget> opener = QApplication::focusWidget();
    auto* sheet = new ChoiceSheet(std::move(options), current, this);
    connect(sheet, &QObject::destroyed, this, [opener] {
        if (opener && opener->isVisible()) opener->setFocus(Qt::OtherFocusReason);
    });
    sheet->setGeometry(rect());
    sheet->show();
    sheet->raise();
    return sheet->result();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    // No layout manages these widgets. Covered pages are resized too, so that they fit when shown
    // again.
    const QRect all(QPoint(0, 0), event->size());
    if (m_root) m_root->setGeometry(all);
    for (Page* page : m_pages) page->setGeometry(all);
    for (QObject* child : children())
        if (auto* sheet = qobject_cast<ChoiceSheet*>(child)) sheet->setGeometry(all);
    m_notice->place();
}

}  // namespace orvane
