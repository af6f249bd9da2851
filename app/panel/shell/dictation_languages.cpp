/*
 * Reads the labels from tr() on each call instead of keeping them, and looks names up in that same
 * list, so "de" gives languageGerman() while "it" comes back as "it".
 */
#include "panel/shell/dictation_languages.h"

#include "l10n/l10n.h"

namespace orvane {

std::vector<ChoiceSheet::Option> dictationLanguages() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("fr"), t.languageFrench()},
            {QStringLiteral("nl"), t.languageDutch()},
            {QStringLiteral("de"), t.languageGerman()},
            {QStringLiteral("en"), t.languageEnglish()}};
}

QString dictationLanguageName(const QString& code) {
    for (const ChoiceSheet::Option& option : dictationLanguages())
        if (option.key == code) return option.label;
    return code;
}

}  // namespace orvane
