/*
 * Keeps the process-wide choice of text set, decides which language fills it, and turns exceptions
 * into texts for the user. useLanguage resolves a code through languageFor, looks up the matching
 * set and stores its address. Texts are then read through tr(), which follows that address on each
 * call, so the closures from liveText and liveErrorText change language without being rebuilt.
 * errorText sorts an error by its dynamic type, and configProblem supplies the inner part of the
 * configuration message.
 */
#include "l10n/l10n.h"

#include <QLocale>
#include <QRegularExpression>
#include <filesystem>
#include <stdexcept>

#include "cloud/account_exception.h"
#include "cloud/backend_exception.h"
#include "config/config_error.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "input/shortcut.h"
#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_nl.h"
#include "l10n/system_wording.h"
#include "l10n/toolkit_language.h"
#include "platform/platform_error.h"
#include "platform/secret_protector.h"
#include "speech/speech_refusal.h"

namespace orvane {

namespace {

// Not owned: it holds the address of a set that lookupAppLocalizations returned by reference. Null
// until the first useLanguage, which tr() answers with French. No lock guards it, so useLanguage
// must not overlap a tr() call on another thread.
const AppLocalizations* g_current = nullptr;

// Exact match, so "DE" and "de-DE" fail here. Keep the codes in step with lookupAppLocalizations:
// one accepted here but unknown there would make useLanguage throw.
bool isSupported(const std::string& code) { return code == "de" || code == "en" || code == "fr" || code == "nl"; }

QString configProblem(const AppLocalizations& t, const ConfigError& e) {
    const QString key = QString::fromStdString(e.key());
    const QString value = QString::fromStdString(e.value());
    switch (e.problem()) {
    case ConfigError::Problem::notUtf8: return t.configNotUtf8();
    case ConfigError::Problem::notJson: return t.configNotJson(e.line(), e.column());
    case ConfigError::Problem::notObject: return t.configNotObject();
    case ConfigError::Problem::wrongType: {
        switch (e.expected()) {
        case ConfigError::Expected::text: return t.configWrongType(key, t.configText());
        case ConfigError::Expected::trueOrFalse: return t.configWrongType(key, t.configTrueOrFalse());
        case ConfigError::Expected::textList: return t.configWrongType(key, t.configTextList());
        case ConfigError::Expected::object: return t.configWrongType(key, t.configObject());
        }
        // Reached when expected() matches no case above; leaves the outer switch for the fallback
        // at the end instead of running on into `missing`.
        break;
    }
    case ConfigError::Problem::missing: return t.configMissing(key);
    case ConfigError::Problem::notAddress: return t.configNotAddress(key);
    case ConfigError::Problem::unknownShortcutKey: return t.configUnknownShortcutKey(value);
    case ConfigError::Problem::unknownEnvironment: return t.configUnknownEnvironment(value);
    }
    return t.configNotObject();
}

// The language subtag of a locale name, lower-cased, with deprecated codes replaced by
// their current ones.
std::string languageCode(const QString& locale) {
    // Without a separator indexOf gives -1, and left(-1) keeps the whole string: "de-DE" is cut at
    // 2 to "de", while "fr" stays "fr".
    const qsizetype end = locale.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    std::string code = locale.left(end).toLower().toStdString();
    // Lets a system that still reports "iw-IL" match "he" once such a code is in isSupported.
    static const std::pair<const char*, const char*> deprecated[] = {
        {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
    for (const auto& [old, current] : deprecated)
        if (code == old) return current;
    return code;
}

}  // namespace

// Each language set carries both wordings; the choice falls here, at run time, so the sets need no
// platform conditions of their own.
QString AppLocalizations::settingsSameAsSystem() const {
    return systemIsWindows() ? settingsSameAsWindows() : settingsSameAsTheSystem();
}

QString AppLocalizations::settingsSystemMicrophone() const {
    return systemIsWindows() ? settingsWindowsMicrophone() : settingsTheSystemMicrophone();
}

QString AppLocalizations::shortcutUnusable() const {
    return systemIsWindows() ? shortcutUnusableOnWindows() : shortcutUnusableOnTheSystem();
}

// A reference kept across useLanguage still names the earlier set, so call this anew for each
// text.
const AppLocalizations& tr() { return g_current ? *g_current : appLocalizationsFr(); }

void useLanguage(const std::string& code) {
    // Asks the system locale, not the default QLocale, which follows the language chosen here and
    // would feed an earlier choice back. The result is always a supported code, so the lookup
    // below does not throw.
    const std::string language = languageFor(code, QLocale::system().uiLanguages());
    g_current = &lookupAppLocalizations(language);
    useToolkitLanguage(language);
}

// With "es" and {"pt-BR", "nl_BE", "de"}, "es" and "pt" are passed over and "nl" is returned. Only
// the system entries are cut to their subtag; `code` is compared as given.
std::string languageFor(const std::string& code, const QStringList& systemLocales) {
    if (isSupported(code)) return code;
    for (const QString& locale : systemLocales) {
        const std::string language = languageCode(locale);
        if (isSupported(language)) return language;
    }
    return "en";
}

// Built once, on the first call, so the reference stays valid. A new language needs an entry here,
// in isSupported and in lookupAppLocalizations.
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

LiveText liveText(QString (AppLocalizations::*text)() const) {
    // Captures only the member pointer and calls tr() when run; capturing the set would freeze the
    // language.
    return [text] { return (tr().*text)(); };
}

// The captured exception_ptr keeps the exception alive as long as the closure. It must not be
// null, as std::rethrow_exception requires.
LiveText liveErrorText(std::exception_ptr error) {
    return [error] {
        try {
            // Rethrowing is the way back to the object; catching it by reference keeps the dynamic
            // type that errorText's casts depend on.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return errorText(e);
        } catch (...) {
            // Something thrown that is not a std::exception has no what() to show, so the text is
            // blank.
            return QString();
        }
    };
}

// The first matching cast wins, so a type derived from another one tested here must come before
// it. A kind without a case leaves its switch and goes on through the later tests, at worst to
// errorUnexpected.
QString errorText(const std::exception& error) {
    const AppLocalizations& t = tr();
    if (auto* e = dynamic_cast<const AccountException*>(&error)) {
        // An absent code becomes empty text; only the kinds whose message quotes it pass it on.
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
        if (e->code() == 401) return t.backendSessionExpired();
        if (e->code() == 404) return t.backendAccountNotFound();
        return t.backendServerError(e->code());
    }
    if (auto* e = dynamic_cast<const ConfigError*>(&error)) return t.configUnusable(configProblem(t, *e));
    if (auto* e = dynamic_cast<const IoError*>(&error)) {
        switch (e->kind()) {
        case IoError::Kind::refused: return t.errorConnectionRefused();
        case IoError::Kind::timedOut: return t.errorNoAnswer();
        case IoError::Kind::nameResolution: return t.errorServerNotFound();
        case IoError::Kind::tls: return t.errorCertificate();
        case IoError::Kind::broken: return t.errorConnectionLost();
        case IoError::Kind::aborted: return t.errorCancelled();
        case IoError::Kind::other: return t.errorNetwork();
        }
    }
    if (auto* e = dynamic_cast<const PlatformError*>(&error)) {
        switch (e->kind()) {
        case PlatformError::Kind::noMicrophone: return t.errorNoMicrophone();
        case PlatformError::Kind::microphoneUnusable: return t.errorMicrophoneUnusable();
        case PlatformError::Kind::clipboardBusy: return t.errorClipboardBusy();
        case PlatformError::Kind::clipboardUnusable: return t.errorClipboardUnusable();
        case PlatformError::Kind::noDisplay: return t.errorNoDisplay();
        case PlatformError::Kind::keysUnusable: return t.errorKeysUnusable();
        case PlatformError::Kind::other: return t.errorSystemRefused();
        }
    }
    if (auto* e = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // path1() is empty when the error was raised without a path.
        const QString path = toQString(e->path1());
        // Comparing with std::errc matches by meaning, so the platform's own error numbers need no
        // listing.
        if (e->code() == std::errc::no_space_on_device) return t.errorDiskFull(path);
        if (e->code() == std::errc::permission_denied || e->code() == std::errc::operation_not_permitted ||
            e->code() == std::errc::read_only_file_system)
            return t.errorFileNotAllowed(path);
        return t.errorFile(path);
    }
    // Ahead of HttpError, so that an error which is both keeps its status in the text.
    if (auto* e = dynamic_cast<const SpeechRefusal*>(&error)) return t.errorSpeechRefused(e->status());
    if (dynamic_cast<const HttpError*>(&error)) return t.errorServiceRefused();
    if (dynamic_cast<const TimeoutError*>(&error)) return t.errorTookTooLong();
    if (dynamic_cast<const SecretProtectionError*>(&error)) return t.errorKeyring();
    if (dynamic_cast<const StartError*>(&error)) return t.errorNotStarted();
    if (dynamic_cast<const FormatError*>(&error)) return t.errorUnreadableData();
    // Ahead of StateError for the same reason: the message names the shortcut, in its label form.
    if (auto* e = dynamic_cast<const ShortcutTaken*>(&error)) return t.msgShortcutTaken(Shortcut::label(e->text()));
    if (dynamic_cast<const StateError*>(&error)) return t.errorNotNow();
    // Last resort; what() is read as UTF-8.
    return t.errorUnexpected(QString::fromUtf8(error.what()));
}

}  // namespace orvane
