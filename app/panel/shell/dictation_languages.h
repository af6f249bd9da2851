#pragma once

#include <QString>
#include <vector>

#include "panel/shell/choice_sheet.h"

namespace orvane {

// The languages a dictation and a lexicon can be in, in the order they are offered (French,
// Dutch, German, English), each named in the interface language.
std::vector<ChoiceSheet::Option> dictationLanguages();

// The name of `code` among them; the code itself when it is not one of them.
QString dictationLanguageName(const QString& code);

}  // namespace orvane
