/*
 * Chooses the language of the program's texts and turns exceptions into messages in that language.
 * useLanguage resolves a code against the system's languages and points g_current at the matching
 * text set; tr reads that pointer on each call. The live texts go through tr when they are called,
 * not when they are made, so they follow a later change of language.
 */
#include "l10n/l10n.h"

#include <QLocale>
#include <QRegularExpression>
#include <stdexcept>

#include "cloud/account_exception.h"
#include "cloud/backend_exception.h"
#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_nl.h"

namespace orvane {

namespace {

// Not owned: it points at a text set returned by reference from lookupAppLocalizations. Null until
// useLanguage has run, during which time tr answers in French.
const AppLocalizations* g_current = nullptr;

// The same four codes stand in lookupAppLocalizations and appLanguages. A code accepted here but
// absent from the lookup would make useLanguage throw.
bool isSupported(const std::string& code) { return code == "de" || code == "en" || code == "fr" || code == "nl"; }

// The language subtag of a locale name, lower-cased, with deprecated codes replaced by
// their current ones.
std::string languageCode(const QString& locale) {
    // Cuts at the first separator, so "nl_BE.UTF-8" gives "nl" and "iw-IL" gives "iw", then "he".
    // Without a separator the index is -1, and left(-1) keeps the whole name.
    const qsizetype end = locale.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    std::string code = locale.left(end).toLower().toStdString();
    static const std::pair<const char*, const char*> deprecated[] = {
        {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
    for (const auto& [old, current] : deprecated)
        if (code == old) return current;
    return code;
}

}  // namespace

const AppLocalizations& tr() { return g_current ? *g_current : appLocalizationsFr(); }

void useLanguage(const std::string& code) {
    g_current = &lookupAppLocalizations(languageFor(code, QLocale::system().uiLanguages()));
}

// An exact match on `code` wins; anything else, such as an empty string or "FR", is passed over.
// The system's locales are then tried in their order: {"es-ES", "de-AT", "fr-FR"} gives "de".
// English is the last resort, so the result is always a code that lookupAppLocalizations knows.
std::string languageFor(const std::string& code, const QStringList& systemLocales) {
    if (isSupported(code)) return code;
    for (const QString& locale : systemLocales) {
        const std::string language = languageCode(locale);
        if (isSupported(language)) return language;
    }
    return "en";
}

const std::vector<std::pair<std::string, QString>>& appLanguages() {
    static const std::vector<std::pair<std::string, QString>> languages = {{"de", QStringLiteral("Deutsch")},
                                                                           {"en", QStringLiteral("English")},
                                                                           {"fr", QStringLiteral("Français")},
                                                                           {"nl", QStringLiteral("Nederlands")}};
    return languages;
}

const AppLocalizations& lookupAppLocalizations(const std::string& locale) {
    if (locale == "de") return appLocalizationsDe();
    if (locale == "en") return appLocalizationsEn();
    if (locale == "fr") return appLocalizationsFr();
    if (locale == "nl") return appLocalizationsNl();
    throw std::invalid_argument("no text set for the language \"" + locale + "\"");
}

// Keeps the member pointer rather than the text, so the string is fetched anew from the current
// language on each call.
LiveText liveText(QString (AppLocalizations::*text)() const) {
    return [text] { return (tr().*text)(); };
}

// The captured exception_ptr keeps the exception alive for as long as the closure exists.
// Rethrowing is the way to reach the object inside, and it requires a non-null pointer. Something
// thrown that is not a std::exception yields an empty text.
LiveText liveErrorText(std::exception_ptr error) {
    return [error] {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return errorText(e);
        } catch (...) {
            return QString();
        }
    };
}

QString errorText(const std::exception& error) {
    const AppLocalizations& t = tr();
    if (auto* e = dynamic_cast<const AccountException*>(&error)) {
        // An absent code becomes an empty string, which the messages that take a code then
        // receive.
        const QString code = QString::fromStdString(e->code().value_or(""));
        switch (e->kind()) {
        case AccountError::wrongCredentials: return t.accountWrongCredentials();
        case AccountError::disabled: return t.accountDisabled();
        case AccountError::tooManyAttempts: return t.accountTooManyAttempts();
        case AccountError::refused: return t.accountRefused(code);
        case AccountError::emailMissing: return t.accountEmailMissing();
        case AccountError::emailNotSent: return t.accountEmailNotSent(code);
        case AccountError::signedOut: return t.accountSignedOut();
        case AccountError::sessionExpired: return t.accountSessionExpired(code);
        case AccountError::offline: return t.accountOffline();
        case AccountError::emailInUse: return t.accountEmailInUse();
        case AccountError::invalidEmail: return t.accountInvalidEmail();
        case AccountError::weakPassword: return t.accountWeakPassword();
        case AccountError::notCreated: return t.accountNotCreated(code);
        case AccountError::notConfigured: return t.accountNotConfigured();
        }
    }
    if (auto* e = dynamic_cast<const BackendException*>(&error)) {
        // 401 and 404 have messages of their own; another code, say 503, is passed to the general
        // server message.
        if (e->code() == 401) return t.backendSessionExpired();
        if (e->code() == 404) return t.backendAccountNotFound();
        return t.backendServerError(e->code());
    }
    // Reached by exceptions of other types: their own what() text is shown as it is, read as UTF-8
    // and not translated.
    return QString::fromUtf8(error.what());
}

}  // namespace orvane
