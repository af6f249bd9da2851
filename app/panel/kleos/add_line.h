#pragma once

#include <QAbstractButton>

class QLabel;

namespace orvane {

// The last line of a list that grows: a green add symbol and a label; tapping anywhere on
// the line clicks it.
class AddLine : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddLine(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
};

}  // namespace orvane
