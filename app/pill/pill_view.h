#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "pill/pill_state.h"

class QHBoxLayout;

namespace orvane {

class LevelBars;

// The pill: shows the controller's phase with a few buttons, never takes the keyboard
// focus, and is dragged by any point of it. It is rebuilt from the PillState it is given;
// level updates alone only move the bars.
class PillView : public QWidget {
    Q_OBJECT
public:
    // What the pill's buttons and gestures ask of the controller. Button actions run on the
    // next turn of the event loop, after the pill has finished handling the click.
    struct Actions {
        std::function<void()> openPanel, quit, cancel, stop, copyLast, close, retry, dismiss;
        std::function<void()> dragStart, dragUpdate, dragEnd;
    };

    explicit PillView(Actions actions, QWidget* parent = nullptr);

    void setState(const PillState& state);
    const PillState& state() const { return m_state; }

    // Named children, for tests and accessibility: the texts of the visible labels and the
    // accessible names of the visible buttons, left to right.
    QStringList labels() const;
    QStringList buttons() const;
    // Presses the button or link with this accessible name; false when there is none.
    bool press(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void childEvent(QChildEvent*) override;

private:
    void rebuild();
    void _describe();
    QString structureKey(const PillState& state) const;
    void addButton(int icon, const QString& label, const QColor& colour, const std::function<void()>& action);
    void addLabel(const QString& text, bool fill = true);
    void addLink(const QString& text, const std::function<void()>& action, bool underline);
    void later(const std::function<void()>& action);

    bool dragPress(const QPoint& global);
    bool dragMove(const QPoint& global, QObject* target);
    bool dragRelease(QObject* target);

    Actions m_actions;
    PillState m_state;
    QString m_key;
    QHBoxLayout* m_row = nullptr;
    QPointer<LevelBars> m_bars;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
};

}  // namespace orvane
