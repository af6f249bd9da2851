/*
 * Sets small text in the secondary colour, 16 pixels in from both sides, 6 below the card and with
 * no margin underneath.
 */
#include "panel/shell/footer.h"

#include "ui/palette.h"

namespace orvane {

Footer::Footer(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFont(palette::font(12));
    palette::setColour(*this, QPalette::WindowText, palette::secondaryText);
    setContentsMargins(16, 6, 16, 0);
    setWordWrap(true);
}

}  // namespace orvane
