#include "panel/shell/panel_look.h"

#include <QApplication>
#include <QPalette>

#include "ui/palette.h"

namespace orvane {

void applyPanelLook() {
    QPalette colours = QApplication::palette();
    colours.setColor(QPalette::Highlight, palette::accentBlue);
    colours.setColor(QPalette::Link, palette::link);
    colours.setColor(QPalette::Window, palette::windowGrey);
    QApplication::setPalette(colours);
    qApp->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 12px; background: transparent; margin: 0; }"
                                       "QScrollBar:horizontal { height: 12px; background: transparent; margin: 0; }"
                                       "QScrollBar::handle { background: %1; border-radius: 4px; margin: 2px; }"
                                       "QScrollBar::handle:vertical { min-height: 32px; }"
                                       "QScrollBar::handle:horizontal { min-width: 32px; }"
                                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                            .arg(palette::scrollThumb.name()));
}

}  // namespace orvane
