#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace orvane {

// One line of a form: a label and its control (a text field, a choice, a check mark, a
// switch or a plain text). With a wide label the label takes the free width and the control
// keeps its natural width at the right end; otherwise the label sits in a column 130 wide
// and the control is right-aligned after a gap of 8. At least 44 high.
class FormRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelColumn = 130;
    static constexpr int minimumHeight = 44;

    FormRow(const QString& label, QWidget* control, std::function<void()> action = {}, bool wideLabel = false,
            QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QWidget* control() const { return m_control; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_label;
    QWidget* m_control;
    std::function<void()> m_action;
};

}  // namespace orvane
