/*
 * Builds the key and label lists behind the settings choices and turns stored account values into
 * text to show. Keys are what gets stored and stay fixed, while translated labels come from tr()
 * when a list is built, so a list made before a language change keeps the old words. Reading goes
 * through storedText and storedTexts, which check the type first; joinedNames combines the latter
 * with labelOf to sum up a per-language map in one line.
 */
#include "panel/settings/setting_options.h"

#include <QStringList>

#include "l10n/l10n.h"
#include "panel/shell/dictation_languages.h"

namespace orvane::settingOptions {

namespace {

// Key and label are the same text, so a reworded label would no longer match the values already
// stored.
Options sameKeyAndLabel(std::initializer_list<const char*> values) {
    Options options;
    for (const char* value : values) options.push_back({QString::fromUtf8(value), QString::fromUtf8(value)});
    return options;
}

// The names of the non-blank entries, joined.
QString joinedNames(const PlainValue& preferences, const std::string& key, bool onlyDictationLanguages) {
    // The unqualified name would be this namespace's list, whose extra empty key would give an
    // entry stored under "" the name "Automatic".
    const Options languages = orvane::dictationLanguages();
    QStringList names;
    for (const auto& [code, text] : storedTexts(preferences, key)) {
        if (text.trimmed().isEmpty()) continue;
        // Take {"xx": "Bye", "yy": " "} with neither code in the list: closing formulas give "xx",
        // dictionaries give settingsNone().
        const std::optional<QString> name = labelOf(languages, QString::fromStdString(code));
        if (name)
            names << *name;
        else if (!onlyDictationLanguages)
            names << QString::fromStdString(code);
    }
    return names.isEmpty() ? tr().settingsNone() : names.join(QStringLiteral(", "));
}

}  // namespace

Options amountFormats() { return sameKeyAndLabel({"1500,50 €", "1500.50 €", "1500,50 euros", "1.500,50 EUR"}); }

Options dateFormats() { return sameKeyAndLabel({"08/04/2025", "8 avril 2025", "huit avril deux mille vingt-cinq"}); }

Options genders() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("female"), t.genderFemale()},
            {QStringLiteral("male"), t.genderMale()},
            {QStringLiteral("unspecified"), t.genderUnspecified()}};
}

// The number in a key is not a length: "period3" stands for two weeks.
Options periods() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("period1"), t.periodDay()},
            {QStringLiteral("period2"), t.periodWeek()},
            {QStringLiteral("period3"), t.periodTwoWeeks()},
            {QStringLiteral("period4"), t.periodMonth()}};
}

Options insertModes() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("paste"), t.insertPaste()}, {QStringLiteral("type"), t.insertType()}};
}

Options dictationModes() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("toggle"), t.dictationModeToggle()},
            {QStringLiteral("hold"), t.dictationModeHold()},
            {QStringLiteral("both"), t.dictationModeBoth()}};
}

Options readySound() {
    const AppLocalizations& t = tr();
    return {{QStringLiteral("non"), t.settingsNo()}, {QStringLiteral("oui"), t.settingsYes()}};
}

Options dictationLanguages() {
    // The empty key means no fixed language; chooseLocal writes it as an empty list of codes.
    Options options{{QString(), tr().settingsAutomatic()}};
    for (ChoiceSheet::Option& language : orvane::dictationLanguages()) options.push_back(std::move(language));
    return options;
}

Options appLanguages() {
    Options options{{QString(), tr().settingsSameAsSystem()}};
    for (const auto& [code, name] : orvane::appLanguages()) options.push_back({QString::fromStdString(code), name});
    return options;
}

// The match is exact and case-sensitive, and the first one wins.
std::optional<QString> labelOf(const Options& options, const QString& key) {
    for (const ChoiceSheet::Option& option : options)
        if (option.key == key) return option.label;
    return std::nullopt;
}

std::optional<QString> storedText(const PlainValue& preferences, const std::string& key) {
    if (!preferences.is_object()) return std::nullopt;
    const auto it = preferences.find(key);
    // The type is checked first because get<std::string>() throws on a number, a map or null.
    if (it == preferences.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QString textOf(const PlainValue& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return QString();
    // Compact JSON, so 42 gives "42" and true gives "true"; invalid UTF-8 is replaced, where the
    // default handler would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, PlainValue::error_handler_t::replace));
}

std::vector<std::pair<std::string, QString>> storedTexts(const PlainValue& preferences, const std::string& key) {
    std::vector<std::pair<std::string, QString>> entries;
    if (!preferences.is_object()) return entries;
    const auto it = preferences.find(key);
    if (it == preferences.end() || !it->is_object()) return entries;
    // A null entry stays in the result with an empty text, which joinedNames then skips as blank.
    for (const auto& [code, value] : it->items()) entries.emplace_back(code, textOf(value));
    return entries;
}

QString closingFormulasValue(const PlainValue& preferences) {
    return joinedNames(preferences, "closing_formulas", false);
}

QString dictionariesValue(const PlainValue& preferences) { return joinedNames(preferences, "dictionaries", true); }

}  // namespace orvane::settingOptions
