/*
 * Upper-cases the text once, at construction, so a later setText() shows its text as given; the
 * margins leave more room above (16) than below (6).
 */
#include "panel/shell/header.h"

#include "ui/palette.h"

namespace orvane {

Header::Header(const QString& text, QWidget* parent) : QLabel(text.toUpper(), parent) {
    setFont(palette::font(12));
    palette::setColour(*this, QPalette::WindowText, palette::secondaryText);
    setContentsMargins(16, 16, 16, 6);
    setWordWrap(true);
}

}  // namespace orvane
