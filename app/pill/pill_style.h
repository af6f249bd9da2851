#pragma once

#include <QColor>
#include <QFont>

namespace orvane::pillStyle {

// The colours and type of the pill.
inline const QColor darkBlue{18, 51, 91};
inline const QColor green{46, 125, 50};
inline const QColor red{198, 40, 40};
inline const QColor grey{117, 117, 117};
inline const QColor background{241, 243, 242};
inline const QColor border{18, 51, 91, 70};
// Bars while the microphone is still opening: black at 26 % opacity.
inline const QColor idleBar{0, 0, 0, 66};

inline constexpr int height = 28;
inline constexpr int tapSize = 26;
inline constexpr int iconSize = 16;
inline constexpr int symbolSize = 18;

inline QFont labelFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

}  // namespace orvane::pillStyle
