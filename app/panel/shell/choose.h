#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/future.h"
#include "panel/shell/choice_sheet.h"

class QWidget;

namespace orvane {

// Lets the user pick one of `options` on a sheet over the window of `context` (through its
// Navigator when it has one); the chosen key, or none when the user cancels.
Future<std::optional<QString>> choose(QWidget* context, std::vector<ChoiceSheet::Option> options,
                                      const QString& current);

}  // namespace orvane
