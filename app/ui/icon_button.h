#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include "ui/icons.h"

namespace orvane {

// A round icon button of the pill: a 26 x 26 tap area with a 16-pixel icon (or an image).
// Its text is not shown; it is the accessible name and the tooltip. It takes no focus (the
// pill never does); a settings screen gives it Tab focus, and it then shows the focus mark.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(Icons::Icon icon, const QString& label, const QColor& colour, QWidget* parent = nullptr);
    // A button showing an image instead of a drawn icon, `imageSize` pixels wide.
    IconButton(const QImage& image, int imageSize, const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Shows another icon under another label (a toggle's two states).
    void setIcon(Icons::Icon icon, const QString& label);
    Icons::Icon icon() const { return m_icon; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void setUp(const QString& label);

    Icons::Icon m_icon = Icons::Icon::close;
    QColor m_colour;
    QImage m_image;
    int m_imageSize = 0;
    bool m_hovered = false;
};

}  // namespace orvane
