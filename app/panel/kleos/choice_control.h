#pragma once

#include <QString>
#include <QWidget>

namespace orvane {

// The control of a form line that opens a choice: the label of the current value, grey, on
// one line (cut with an ellipsis when it does not fit), followed by up/down arrows.
class ChoiceControl : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceControl(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};

}  // namespace orvane
