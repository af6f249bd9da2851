/*
 * Joins a PillView to the dictation controller. The view's buttons call the controller or the
 * Requests callbacks, its drags go to the placement, and the controller's signals bring each new
 * state back. A phase change resizes the pill; a state change refreshes the view and may resize it
 * too. The controller is held by reference and must outlive this object and the view.
 */
#include "pill/pill_window.h"

#include <QVBoxLayout>
#include <QWidget>

#include "pill/dictation_controller.h"

namespace orvane {

PillWindow::PillWindow(QWidget* window, DictationController& controller, Requests requests)
    : m_window(window), m_controller(controller), m_placement(window) {
    PillView::Actions actions;
    actions.openPanel = std::move(requests.openPanel);
    actions.quit = std::move(requests.quit);
    actions.copyLast = std::move(requests.copyLast);
    actions.cancel = [&controller] { detach(controller.cancel()); };
    actions.stop = [&controller] { detach(controller.stop()); };
    actions.close = [&controller] { controller.setPhase(Phase::idle); };
    actions.retry = [&controller] { detach(controller.retry()); };
    actions.dismiss = [&controller] { controller.dismiss(); };
    actions.dragStart = [this] { m_placement.dragStart(); };
    actions.dragUpdate = [this] { m_placement.dragUpdate(); };
    actions.dragEnd = [this] { m_placement.dragEnd(); };
    m_view = new PillView(actions, window);
    if (window) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }
    // The signals connected below report only later changes, so the first state is fetched here.
    m_view->setState(controller.viewState());
    connect(&controller, &DictationController::stateChanged, this, &PillWindow::follow);
    connect(&controller, &DictationController::phaseChanged, this,
            [this] { m_placement.place(pillSize(m_controller.viewState())); });
}

void PillWindow::follow() {
    const PillState state = m_controller.viewState();
    // The window owns the view and may be destroyed first, which clears this pointer.
    if (m_view) m_view->setState(state);
    // A notice that comes or goes while recording widens or narrows the pill.
    if (m_controller.phase() == Phase::starting || m_controller.phase() == Phase::recording ||
        m_controller.phase() == Phase::done)
        m_placement.place(pillSize(state));
}

}  // namespace orvane
