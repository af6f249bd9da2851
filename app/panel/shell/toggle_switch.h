#pragma once

#include <QAbstractButton>

namespace orvane {

// An on/off switch: a rounded track, green when on, with a white knob at the side of its
// state. Checkable; toggled by a click or the space bar.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace orvane
