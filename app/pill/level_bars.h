#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "pill/pill_state.h"

namespace orvane {

// The level meter: one bar per level, oldest on the left, centred as a group. A bar is
// level x 15 + 3 pixels high and moves to a new height in 80 ms. Grey while the microphone
// opens, red once audio arrives.
class LevelBars : public QWidget {
    Q_OBJECT
public:
    explicit LevelBars(QWidget* parent = nullptr);

    void setLevels(const std::array<double, levelCount>& levels, bool live);

    static constexpr int barWidth = 3;
    static constexpr int barGap = 3;
    static constexpr int animationMs = 80;

    // The height a bar is heading to, for tests.
    double targetHeight(int bar) const { return m_to[bar]; }
    double shownHeight(int bar) const;
    bool live() const { return m_live; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<double, levelCount> m_from{};
    std::array<double, levelCount> m_to{};
    bool m_live = false;
    QElapsedTimer m_clock;
    QTimer m_frames;
};

}  // namespace orvane
