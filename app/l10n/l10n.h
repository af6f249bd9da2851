#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "l10n/app_localizations.h"

namespace orvane {

// The texts of the current interface language, process-wide. French until the first
// useLanguage call. Read it when a text is built; a language change shows at the next
// rebuild. Inside a QObject subclass write `orvane::tr()`, since QObject::tr hides it.
const AppLocalizations& tr();

// Makes `tr` the text set of languageFor(code, the system's preferred languages), and the
// toolkit's own texts and default locale follow (useToolkitLanguage).
void useLanguage(const std::string& code);

// The language to use: `code` when it is supported, otherwise the language of the first
// supported entry of `systemLocales` (most preferred first, as QLocale::uiLanguages gives
// them: "de-DE", "nl_BE", "fr"), otherwise "en".
std::string languageFor(const std::string& code, const QStringList& systemLocales);

// The supported languages in order ("de", "en", "fr", "nl") with each one's own name, for
// language choosers.
const std::vector<std::pair<std::string, QString>>& appLanguages();

// The text set of a supported language code. Any other code is a programming error
// (std::invalid_argument).
const AppLocalizations& lookupAppLocalizations(const std::string& locale);

// The user text for an error, in the current language, chosen by the error's type and kind:
// account and backend errors, config.json problems, network trouble (ending with the advice
// to check the connection), the system's facilities (microphone, clipboard, display, keys,
// keyring), files (by their path and cause), programs that do not start. Only an error of
// no known type gives its own text form (what()), inside "Unexpected error (…)". The
// technical detail stays in what(), for the journal.
QString errorText(const std::exception& error);

// A text read again from `tr` each time it is shown, so that a screen keeping one shows it
// in the new language after a change.
using LiveText = std::function<QString()>;
// The text `text` of the current text set.
LiveText liveText(QString (AppLocalizations::*text)() const);
// errorText of `error`, in the current language.
LiveText liveErrorText(std::exception_ptr error);

}  // namespace orvane
