/*
 * Turns an anchor point and a size into the window's geometry, and moves that anchor during a
 * drag. place() and dragUpdate() both end in moveTo(), which needs a window and a size. The drag
 * methods share the cursor and anchor recorded by dragStart(), and dragEnd() clears them before it
 * saves.
 */
#include "pill/pill_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "pill/pill_position.h"

namespace orvane {

PillPlacement::PillPlacement(QWidget* window) : m_window(window) {}

void PillPlacement::moveTo(const QPointF& anchor) {
    if (!m_window || !m_size) return;
    // For the anchor (960, 1040) and a size of 196 x 28, left is 960 - 98 = 862 and top is 1040 -
    // 28 = 1012.
    const int left = int(std::lround(anchor.x() - m_size->width() / 2.0));
    const int top = int(std::lround(anchor.y() - m_size->height()));
    m_window->setGeometry(left, top, m_size->width(), m_size->height());
}

void PillPlacement::place(QSize size) {
    if (m_size == size) return;
    m_size = size;
    if (!m_anchor) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        m_anchor = QPointF(area.x() + area.width() / 2.0, area.y() + area.height() - 8.0);
    }
    if (m_window) {
        m_window->setFixedSize(size);
    }
    moveTo(*m_anchor);
}

void PillPlacement::dragStart() {
    m_dragCursor = PillPosition::cursor();
    m_dragAnchor = m_anchor;
}

void PillPlacement::dragUpdate() {
    if (!m_dragCursor || !m_dragAnchor || !m_size || !m_window) return;
    const double ratio = m_window->devicePixelRatioF();
    const QPoint moved = PillPosition::cursor() - *m_dragCursor;
    // The whole distance since the start of the drag is added to the starting anchor, so rounding
    // does not build up from move to move. The cursor is in physical pixels and the anchor in
    // logical ones: 30 pixels at a ratio of 1.5 move it by 20.
    m_anchor = *m_dragAnchor + QPointF(moved) / ratio;
    moveTo(*m_anchor);
}

void PillPlacement::dragEnd() {
    m_dragCursor.reset();
    m_dragAnchor.reset();
    if (m_anchor) {
        try {
            PillPosition::save(m_anchor->x(), m_anchor->y());
        } catch (const std::exception&) {
            // The place is a convenience: a data folder that cannot be written keeps it for
            // this run only.
        }
    }
}

}  // namespace orvane
