#pragma once

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <optional>

namespace orvane {

// Where the pill window sits: always so that the middle of its bottom edge is at the
// anchor, whatever its size, so that it grows and shrinks about its centre. Dragging moves
// the anchor with the system cursor; the end of a drag saves it (pill.json).
class PillPlacement {
public:
    explicit PillPlacement(QWidget* window);

    const std::optional<QPointF>& anchor() const { return m_anchor; }
    void setAnchor(std::optional<QPointF> anchor) { m_anchor = anchor; }
    const std::optional<QSize>& size() const { return m_size; }

    // Applies `size` about the anchor; without an anchor, first takes the bottom centre of
    // the work area of the screen under the cursor, 8 pixels above its bottom edge.
    void place(QSize size);

    void dragStart();
    void dragUpdate();
    void dragEnd();

private:
    void moveTo(const QPointF& anchor);

    QPointer<QWidget> m_window;
    std::optional<QPointF> m_anchor;
    std::optional<QSize> m_size;
    std::optional<QPoint> m_dragCursor;
    std::optional<QPointF> m_dragAnchor;
};

}  // namespace orvane
