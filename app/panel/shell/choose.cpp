/*
 * Walks up from the asking widget to the nearest Navigator and lets it show the sheet, so the
 * sheet follows that Navigator's resizes; without one, the sheet covers the top-level window at
 * its present size.
 */
#include "panel/shell/choose.h"

#include "panel/shell/navigator.h"

namespace orvane {

Future<std::optional<QString>> choose(QWidget* context, std::vector<ChoiceSheet::Option> options,
                                      const QString& current) {
    for (QWidget* w = context; w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator->choose(std::move(options), current);
    QWidget* window = context->window();
    auto* sheet = new ChoiceSheet(std::move(options), current, window);
    sheet->setGeometry(window->rect());
    sheet->show();
    sheet->raise();
    return sheet->result();
}

}  // namespace orvane
