#pragma once

#include <QAbstractButton>
#include <functional>

class QLabel;

namespace orvane {

// One line of a form: a label and its control (a text field, a choice, a check mark, a
// switch or a plain text). With a wide label the label takes the free width and the control
// keeps its natural width at the right end; otherwise the label sits in a column 130 wide
// and the control is right-aligned after a gap of 8. At least 44 high.
//
// A line with an action is a button: tapped, or pressed with Space or Enter once it has the
// focus, it runs the action. It takes the focus itself unless its control does (a text
// field); assistive technology reads it as its label and value (setValueText), or as checked
// or not when it is checkable (a tick). A line without an action is only a group to it: its
// control is what the user works.
class FormRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int labelColumn = 130;
    static constexpr int minimumHeight = 44;

    FormRow(const QString& label, QWidget* control, std::function<void()> action = {}, bool wideLabel = false,
            QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QWidget* control() const { return m_control; }
    // Runs `action` when the line is tapped or pressed from now on.
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(m_action); }
    // The value read after the label ("Country, Belgium").
    void setValueText(const QString& value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
    QWidget* m_control;
    std::function<void()> m_action;
};

}  // namespace orvane
