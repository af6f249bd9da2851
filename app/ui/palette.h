#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The colours, type and control measures shared by every window of both processes.
namespace orvane::palette {

inline const QColor darkBlue{18, 51, 91};
inline const QColor green{46, 125, 50};
inline const QColor red{198, 40, 40};
inline const QColor grey{117, 117, 117};
inline const QColor background{241, 243, 242};
inline const QColor border{18, 51, 91, 70};
// The settings process: cards on light grey, thin separators, grey secondary text.
inline const QColor card{255, 255, 255};
inline const QColor windowGrey{242, 242, 247};
inline const QColor separator{60, 60, 67, 74};
inline const QColor secondaryText{138, 138, 142};
inline const QColor chevron{196, 196, 199};
inline const QColor link{0, 102, 204};
inline const QColor accentBlue{0, 122, 255};
inline const QColor errorRed{255, 59, 48};
inline const QColor scrollThumb{169, 169, 178};
inline const QColor text{28, 28, 30};
// Bars while the microphone is still opening: black at 26 % opacity.
inline const QColor idleBar{0, 0, 0, 66};

// A round button's tap area and its icon, in logical pixels.
inline constexpr int tapSize = 26;
inline constexpr int iconSize = 16;

// The system font at `pixelSize` logical pixels.
inline QFont font(int pixelSize, bool bold = false) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

inline QFont labelFont() { return font(12); }

// Gives `widget` the colour `colour` for `role`, keeping the rest of its palette.
inline void setColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(role, colour);
    widget.setPalette(colours);
}

}  // namespace orvane::palette
