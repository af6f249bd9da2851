#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "cloud/backend.h"
#include "panel/shell/choice_sheet.h"

namespace orvane {

// The choices the settings view offers and how it names a stored value, in the current
// interface language. Account values come from the cloud and may be missing or of any
// type: they are only ever read here, never trusted.
namespace settingOptions {

using Options = std::vector<ChoiceSheet::Option>;

Options amountFormats();
Options dateFormats();
Options genders();
Options periods();
Options insertModes();
// How the dictation shortcut is used: "toggle", "hold", "both".
Options dictationModes();
// "non" (No) and "oui" (Yes).
Options readySound();
// "Automatic" (the empty key), then the dictation languages.
Options dictationLanguages();
// "Same as Windows" (the empty key), then the interface languages by their own names.
Options appLanguages();

// The label of `key` among `options`; none when it is not one of them.
std::optional<QString> labelOf(const Options& options, const QString& key);

// The text of a stored member when it is a string; none when missing or of another type.
std::optional<QString> storedText(const PlainValue& preferences, const std::string& key);
// A stored value as text: a string as is, null as "", anything else as its JSON form.
QString textOf(const PlainValue& value);
// The entries of a stored map (none when the member is missing or not a map), each as text.
std::vector<std::pair<std::string, QString>> storedTexts(const PlainValue& preferences, const std::string& key);

// The value shown for closing formulas: the languages (or other keys) with a non-blank
// text, joined with ", "; "None" when there are none.
QString closingFormulasValue(const PlainValue& preferences);
// The same for the dictionaries, counting only the four dictation languages.
QString dictionariesValue(const PlainValue& preferences);

}  // namespace settingOptions

}  // namespace orvane
