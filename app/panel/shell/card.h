#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orvane {

// A white panel with rounded corners that stacks its children top to bottom, with a thin
// separating line above every child but the first. Lists of rows indent the line by 54 so
// that it lines up with the row titles; form cards by 14.
class Card : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowIndent = 54;
    static constexpr int formIndent = 14;
    static constexpr double radius = 12;

    explicit Card(int dividerIndent = rowIndent, QWidget* parent = nullptr);

    void add(QWidget* child);
    int count() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_layout;
    int m_dividerIndent;
};

}  // namespace orvane
