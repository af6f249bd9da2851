#include "panel/shell/page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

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
        setFixedSize(Page::backAreaWidth(label), 40);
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
    }
};

// The page's title, bold, centred on the bar when there is room beside the back button and
// the actions; otherwise moved over as far as needed, and cut with an ellipsis only when it
// does not fit between them at all.
class PageTitle : public QLabel {
public:
    explicit PageTitle(const QString& title) : QLabel(title) {
        setFont(palette::font(17, true));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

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
    // The actions take only their own width: the title centres itself on the bar when there
    // is room, and moves over beside them when there is not.
    m_actionArea->setLayout(m_actions);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->addStretch(1);
    barLayout->addWidget(m_actionArea);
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
}

void Page::addAction(QWidget* button) { m_actions->addWidget(button); }

void Page::finish(std::optional<QVariant> result) {
    if (auto onFinish = std::move(m_onFinish)) {
        m_onFinish = nullptr;
        onFinish(std::move(result));
    }
}

}  // namespace orvane
