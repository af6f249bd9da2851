#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "pill/pill_placement.h"
#include "pill/pill_view.h"

class QWidget;

namespace orvane {

class DictationController;

// The pill on screen: the PillView inside the runner's pill window, showing what the
// controller reports, sized for each phase about its anchor and dragged by the user.
class PillWindow : public QObject {
    Q_OBJECT
public:
    // What the view's buttons ask for beyond the controller's own commands.
    struct Requests {
        std::function<void()> openPanel, quit, copyLast;
    };

    PillWindow(QWidget* window, DictationController& controller, Requests requests);

    PillView* view() const { return m_view; }
    PillPlacement& placement() { return m_placement; }

private:
    void follow();

    QPointer<QWidget> m_window;
    DictationController& m_controller;
    PillPlacement m_placement;
    QPointer<PillView> m_view;
};

}  // namespace orvane
