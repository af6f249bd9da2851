#include "panel/shell/page.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/focus_mark.h"
#include "ui/icons.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// The back button: a left chevron and the name of the screen below.
class BackButton : public QAbstractButton {
public:
    BackButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
        setLabel(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    void setLabel(const QString& label) {
        setText(label);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(40);
        resize(sizeHint());
        updateGeometry();
    }

    // The width kept for it; in a narrow header it gives way down to what its label needs.
    QSize sizeHint() const override { return {Page::backAreaWidth(text()), 40}; }
    QSize minimumSizeHint() const override {
        const int needed = QFontMetrics(palette::font(16)).horizontalAdvance(text()) + 26 + 2;
        return {std::min(needed, Page::backAreaWidth(text())), 40};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = isDown() ? palette::link.darker(130) : palette::link;
        Icons::draw(p, Icons::Icon::chevronLeft, QRectF(4, height() / 2.0 - 10, 20, 20), colour);
        p.setFont(palette::font(16));
        p.setPen(colour);
        const QRect label = rect().adjusted(26, 0, 0, 0);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
        if (hasFocus()) focusMark::draw(p, QRectF(rect()), 8);
    }
};

// The page's title, bold, centred on the bar when there is room; otherwise moved over as far
// as needed, and cut with an ellipsis only when it does not fit at all.
class PageTitle : public QLabel {
public:
    explicit PageTitle(const QString& title) : QLabel(title) { setFont(palette::font(17, true)); }
    // Whole as long as it is not longer than most titles; a longer one may be cut.
    QSize minimumSizeHint() const override {
        constexpr int wholeUpTo = 200;
        return {std::min(fontMetrics().horizontalAdvance(text()) + 2, wholeUpTo), QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = p.fontMetrics().elidedText(text(), Qt::ElideRight, width());
        const int textWidth = p.fontMetrics().horizontalAdvance(shown);
        const int barCentre = parentWidget()->width() / 2 - x();
        const int left = std::clamp(barCentre - textWidth / 2, 0, std::max(0, width() - textWidth));
        p.drawText(QRect(left, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

}  // namespace

Page::Page(const QString& title, const QString& backLabel, QWidget* parent)
    : QWidget(parent),
      m_back(new BackButton(backLabel, this)),
      m_title(new PageTitle(title)),
      m_actionArea(new QWidget),
      m_actions(new QHBoxLayout),
      m_body(new QVBoxLayout) {
    setAutoFillBackground(true);
    palette::setColour(*this, QPalette::Window, palette::windowGrey);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(48);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 0, 10, 0);
    barLayout->addWidget(m_back);
    barLayout->addWidget(m_title, 1);
    // Beside the actions, a space that makes them as wide as the back button, so that the
    // title stays centred; in a narrow window it gives way before the title or the actions.
    m_balance = new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum);
    barLayout->addItem(m_balance);
    m_barLayout = barLayout;
    m_actionArea->setLayout(m_actions);
    m_actions->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_actionArea);
    _balance();
    connect(m_back, &QAbstractButton::clicked, this, [this] { finish(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(m_body, 1);
}

int Page::backAreaWidth(const QString& backLabel) { return static_cast<int>(9.5 * backLabel.size() + 56); }

QWidget* Page::backButton() const { return m_back; }

void Page::setTitles(const QString& title, const QString& backLabel) {
    m_title->setText(title);
    static_cast<BackButton*>(m_back)->setLabel(backLabel);
    _balance();
}

void Page::addAction(QWidget* button) {
    m_actions->addWidget(button);
    _balance();
}

void Page::_balance() {
    const int actions = m_actions->count() > 0 ? m_actionArea->sizeHint().width() : 0;
    m_balance->changeSize(std::max(0, m_back->sizeHint().width() - actions), 0, QSizePolicy::Preferred,
                          QSizePolicy::Minimum);
    m_barLayout->invalidate();
}

void Page::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        finish();
    else
        QWidget::keyPressEvent(event);
}

void Page::finish(std::optional<QVariant> result) {
    if (auto onFinish = std::move(m_onFinish)) {
        m_onFinish = nullptr;
        onFinish(std::move(result));
    }
}

}  // namespace orvane
