#include "panel/shell/header.h"

#include "ui/palette.h"

namespace orvane {

Header::Header(const QString& text, QWidget* parent) : QLabel(text.toUpper(), parent) {
    setFont(palette::font(12));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, palette::secondaryText);
    setPalette(colours);
    setContentsMargins(16, 16, 16, 6);
    setWordWrap(true);
}

}  // namespace orvane
