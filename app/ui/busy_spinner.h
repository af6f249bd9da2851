#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace orvane {

// A small circular progress indicator (12 x 12): an arc turning once a second.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(const QColor& colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor m_colour;
    QTimer m_frames;
    int m_angle = 90;
};

}  // namespace orvane
