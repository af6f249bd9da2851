#pragma once

#include <QLabel>
#include <QTimer>

namespace orvane {

// A short message at the bottom of its parent that disappears by itself; a new one replaces
// the one shown. Assistive technology is told it is a notification, which screen readers
// read out as it appears.
class Notice : public QLabel {
    Q_OBJECT
public:
    static constexpr int shownMs = 3000;

    explicit Notice(QWidget* parent);

    void show(const QString& text);
    // Keeps it centred at the bottom of the parent.
    void place();

private:
    QTimer m_timer;
};

}  // namespace orvane
