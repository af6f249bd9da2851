#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace orvane {

// One line of pill text, 12 pixels, cut with an ellipsis when it does not fit. With an
// action it is a link: tappable, and underlined when `underline` is set.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QColor& colour, QWidget* parent = nullptr);

    void setAction(std::function<void()> action, bool underline);
    // Takes the width of its whole text instead of filling the remaining space.
    void setNatural();

    const QString& text() const { return m_text; }
    // The text as it is drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_text;
    QColor m_colour;
    std::function<void()> m_action;
    bool m_underline = false;
};

}  // namespace orvane
