#pragma once

#include <QWidget>

namespace orvane {

// The check mark of a ticked form line; an empty space of the same size when not ticked.
class TickMark : public QWidget {
    Q_OBJECT
public:
    explicit TickMark(bool ticked, QWidget* parent = nullptr);

    void setTicked(bool ticked);
    bool ticked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_ticked;
};

}  // namespace orvane
