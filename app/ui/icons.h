#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orvane {

// The icons of both processes, drawn as vector paths so that they stay sharp at every scaling.
class Icons {
public:
    enum class Icon {
        close,
        check,
        checkCircle,
        clipboard,
        warning,
        refresh,
        chevronLeft,
        chevronRight,
        upDown,
        book,
        eye,
        eyeSlashed,
        download,
        cloud,
        person,
        keyboard,
        microphone,
        speaker,
        globe,
        calendar,
        euro,
        trash,
        pen,
        key,
        textCursor
    };

    // Draws `icon` in `colour`, fitted into the square centred in `box`.
    static void draw(QPainter& painter, Icon icon, const QRectF& box, const QColor& colour);
};

}  // namespace orvane
