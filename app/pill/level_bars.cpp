/*
 * Draws a centred row of bars that glide from their old heights to new ones. New levels become
 * target heights and restart a clock; a frame timer requests repaints, and painting works out each
 * height from the elapsed time. The timer stops once the animation time has passed.
 */
#include "pill/level_bars.h"

#include <QPainter>
#include <algorithm>

#include "ui/palette.h"

namespace orvane {

namespace {
// Heights run from 3 to 18: level 0.5 gives 10.5, and 1.4 is clamped to 18.
double heightOf(double level) { return std::clamp(level, 0.0, 1.0) * 15.0 + 3.0; }
}  // namespace

LevelBars::LevelBars(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(palette::tapSize);
    setMinimumWidth(levelCount * barWidth + (levelCount - 1) * barGap);
    m_from.fill(3.0);
    m_to.fill(3.0);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The repaint below still follows the stop, so the last frame shows the exact targets.
        if (m_clock.elapsed() >= animationMs) m_frames.stop();
        update();
    });
}

double LevelBars::shownHeight(int bar) const {
    if (!m_clock.isValid()) return m_to[bar];
    const double t = std::min(1.0, double(m_clock.elapsed()) / animationMs);
    return m_from[bar] + (m_to[bar] - m_from[bar]) * t;
}

void LevelBars::setLevels(const std::array<double, levelCount>& levels, bool live) {
    std::array<double, levelCount> next;
    for (int i = 0; i < levelCount; ++i) next[i] = heightOf(levels[i]);
    if (next == m_to && live == m_live) return;
    // Start from the heights now on screen, before the targets and the clock change; otherwise
    // bars interrupted halfway would jump.
    for (int i = 0; i < levelCount; ++i) m_from[i] = shownHeight(i);
    m_to = next;
    m_live = live;
    m_clock.start();
    if (!m_frames.isActive()) m_frames.start();
    update();
}

void LevelBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_live ? palette::red : palette::idleBar);
    const double groupWidth = levelCount * barWidth + (levelCount - 1) * barGap;
    double x = (width() - groupWidth) / 2.0;
    const double middle = height() / 2.0;
    for (int i = 0; i < levelCount; ++i) {
        const double h = shownHeight(i);
        painter.drawRoundedRect(QRectF(x, middle - h / 2, barWidth, h), barWidth / 2.0, barWidth / 2.0);
        x += barWidth + barGap;
    }
}

}  // namespace orvane
