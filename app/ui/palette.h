#pragma once

#include <QColor>
#include <QFont>

// The colours, type and control measures shared by every window of both processes.
namespace orvane::palette {

inline const QColor darkBlue{18, 51, 91};
inline const QColor green{46, 125, 50};
inline const QColor red{198, 40, 40};
inline const QColor grey{117, 117, 117};
inline const QColor background{241, 243, 242};
inline const QColor border{18, 51, 91, 70};
// Bars while the microphone is still opening: black at 26 % opacity.
inline const QColor idleBar{0, 0, 0, 66};

// A round button's tap area and its icon, in logical pixels.
inline constexpr int tapSize = 26;
inline constexpr int iconSize = 16;

inline QFont labelFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

}  // namespace orvane::palette
