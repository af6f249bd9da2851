/*
 * Checks the interface texts in German, English, French and Dutch: how a language is chosen, what
 * texts and errors say, how dates and numbers are written, and whether Qt's own texts follow. Most
 * checks come in pairs, where a slot ending in _data fills a table and the slot it is named after
 * runs once per row. A set of texts is reached either directly through lookupAppLocalizations, or
 * through the current one that useLanguage selects and tr(), errorText and the live texts read.
 * That selection outlasts the slot that made it, so the order of slots matters for the first test,
 * and later tests that depend on the current language select it themselves.
 */
#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <filesystem>
#include <functional>

#include "cloud/account_exception.h"
#include "cloud/backend_exception.h"
#include "config/config_error.h"
#include "core/errors.h"
#include "input/shortcut.h"
#include "l10n/l10n.h"
#include "l10n/local_formats.h"
#include "platform/platform_error.h"
#include "platform/secret_protector.h"
#include "speech/speech_refusal.h"

using namespace orvane;
using namespace Qt::StringLiterals;

// One text of a set, given its arguments.
using Text = std::function<QString(const AppLocalizations&)>;

// Qt Test runs the private slots in the order they are declared, within one process. The calls to
// tr, languageFor and errorText carry the namespace because inside this class the bare names would
// find QObject::tr and the slots of the same name instead.
class TestL10n : public QObject {
    Q_OBJECT
private slots:
    // Runs first: nothing has chosen a language yet.
    void startsFrench() {
        // Depends on no useLanguage call having run yet: a slot placed above this one that selects
        // Dutch would make both checks fail.
        QCOMPARE(orvane::tr().localeName(), "fr");
        QCOMPARE(orvane::tr().pillQuit(), "Quitter");
    }

    // A literal streamed into a row is stored as a QString, so the code column is a QString
    // although languageFor takes a std::string; the test slot converts it in both directions.
    void languageFor_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        // A supported choice ends the search: "nl" is returned although the system asks for
        // German.
        QTest::newRow("chosen language wins") << "nl" << QStringList{"de-DE"} << "nl";
        // The system list is read in order of preference. "es-ES" has no set of texts and is
        // skipped, "de-DE" gives "de", and "fr-FR" is not reached.
        QTest::newRow("empty takes first supported system language")
            << "" << QStringList{"es-ES", "de-DE", "fr-FR"} << "de";
        // English is the last resort: neither "it" nor "es" has a set, so the result is "en", as
        // it is for an empty list in the next row.
        QTest::newRow("unsupported choice and system") << "it" << QStringList{"es"} << "en";
        QTest::newRow("no system languages") << "" << QStringList{} << "en";
        // System names may use an underscore and carry an encoding suffix; only the language part
        // of "nl_BE.UTF-8" counts.
        QTest::newRow("posix locale name") << "" << QStringList{"nl_BE.UTF-8"} << "nl";
        // The chosen code is compared with case: "NL" does not match "nl", so the choice counts as
        // unsupported and the system's "fr-CA" decides.
        QTest::newRow("codes are exact") << "NL" << QStringList{"fr-CA"} << "fr";
        QTest::newRow("deprecated code") << "" << QStringList{"iw-IL", "en-GB"} << "en";
        // With a script between language and region the language is still the first part: "zh" is
        // not supported, so the search moves on to "de".
        QTest::newRow("script subtag") << "" << QStringList{"zh-Hant-TW", "de"} << "de";
    }

    void languageFor() {
        QFETCH(QString, code);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(orvane::languageFor(code.toStdString(), system)), expected);
    }

    // Switches twice in a row to show that a later call replaces the earlier choice, then passes a
    // code without a set. That last result depends on the machine running the test, so the
    // expected value is computed from the same system language list instead of being written down.
    void useLanguageSwitchesTheSet() {
        useLanguage("de");
        QCOMPARE(orvane::tr().localeName(), "de");
        useLanguage("nl");
        QCOMPARE(orvane::tr().traySettings(), "Instellingen");
        useLanguage("xx");
        QCOMPARE(orvane::tr().localeName().toStdString(), orvane::languageFor("xx", QLocale::system().uiLanguages()));
    }

    // Each code that appLanguages offers must find a set reporting that same code. The joined
    // string also fixes the order and the spelling of the names, so adding a language means
    // extending it here.
    void lookupAndLanguageNames() {
        QStringList names;
        for (const auto& [code, name] : appLanguages()) {
            QCOMPARE(lookupAppLocalizations(code).localeName().toStdString(), code);
            names << QString::fromStdString(code) + "=" + name;
        }
        QCOMPARE(names.join(','), "de=Deutsch,en=English,fr=Français,nl=Nederlands");
        // The lookup does not fall back as languageFor does: for "it", languageFor can answer
        // "en", while this throws. A code from outside therefore has to pass through languageFor
        // first.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lookupAppLocalizations("it"));
    }

    // Texts with embedded values and the characters that are easy to get wrong.
    void texts_data() {
        QTest::addColumn<QString>("language");
        // The column holds a function, so a row can name any text with its arguments. The type
        // streamed into a row must be exactly the column's type, which is why the lambdas below
        // are wrapped in Text.
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        const Text textReady = [](auto& t) { return t.pillTextReadyPlaceCursor("Ctrl+Alt+X"); };
        QTest::newRow("T8 en") << "en" << textReady << "Text ready. Place the cursor, then Ctrl+Alt+X.";
        QTest::newRow("T8 de") << "de" << textReady << "Text bereit. Cursor setzen, dann Ctrl+Alt+X.";
        QTest::newRow("T8 fr") << "fr" << textReady << "Texte prêt. Placez le curseur, puis Ctrl+Alt+X.";
        QTest::newRow("T8 nl") << "nl" << textReady << "Tekst klaar. Plaats de cursor, dan Ctrl+Alt+X.";
        // The expected ending is the single character U+2026; three separate full stops would not
        // compare equal.
        QTest::newRow("T6 ellipsis") << "fr" << Text([](auto& t) { return t.pillProcessing(); })
                                     << QString("Traitement") + QChar(0x2026);
        QTest::newRow("M1 fr colon") << "fr" << Text([](auto& t) { return t.msgCouldNotStart("x"); })
                                     << "Démarrage impossible : x";
        QTest::newRow("M6 fr") << "fr" << Text([](auto& t) { return t.msgKeptPressToInsert("F9"); })
                               << "Dictée gardée : F9 pour l'insérer.";
        QTest::newRow("M12 de") << "de" << Text([](auto& t) { return t.msgSelectWordFirst("Strg+Alt+L"); })
                                << "Erst das Wort markieren, dann Strg+Alt+L drücken.";
        // One text is the argument of another: the inner one starts in lower case and has no full
        // stop, so that it reads on after "Instellingen: ".
        QTest::newRow("M14 with M15 nl") << "nl" << Text([](auto& t) {
            return t.msgSettings(t.msgShortcutTaken("Ctrl+Spatie"));
        }) << "Instellingen: de sneltoets Ctrl+Spatie wordt al door een ander programma gebruikt";
        // The dash in the title is U+2013, spelled by its code because it is easily mistaken for a
        // hyphen.
        QTest::newRow("correction title de") << "de" << Text([](auto& t) { return t.correctionWindowTitle(); })
                                             << QString("orvane ") + QChar(0x2013) + " Korrektur";
        // This build is not the Windows one: the choices name the system; Windows keeps its own.
        QTest::newRow("system named fr") << "fr" << Text([](auto& t) {
            return t.settingsSameAsSystem() + " / " + t.settingsSystemMicrophone();
        }) << "Comme le système / Par défaut du système";
        QTest::newRow("Windows wording de")
            << "de" << Text([](auto& t) { return t.settingsSameAsWindows() + " / " + t.settingsWindowsMicrophone(); })
            << "Wie Windows / Windows-Standard";
        // section(": ", -1) keeps what follows the last ": ", so this row pins only the closing
        // words and leaves the start of the text free to change.
        QTest::newRow("keyboard switch named nl")
            << "nl" << Text([](auto& t) { return t.shortcutUnusable().section(": ", -1); })
            << "het systeem wisselt daarmee van toetsenbord.";
        QTest::newRow("key names de") << "de" << Text([](auto& t) {
            return t.keyCtrl() + "+" + t.keyShift() + "+" + t.keySpace();
        }) << "Strg+Umschalt+Leertaste";
    }

    void texts() {
        QFETCH(QString, language);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        // The set is taken by its code, so these rows neither depend on the current language nor
        // change it.
        QCOMPARE(text(lookupAppLocalizations(language.toStdString())), expected);
    }

    void errorText_data() {
        QTest::addColumn<QString>("language");
        // Errors travel as pointers to the base class: a std::exception held by value would lose
        // its concrete type, which errorText needs to pick a sentence. The helpers convert to
        // exactly this pointer type because the column accepts no other.
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("expected");
        auto account = [](AccountError kind, std::optional<std::string> code = std::nullopt) {
            return std::shared_ptr<std::exception>(std::make_shared<AccountException>(kind, std::move(code)));
        };
        auto backend = [](int code) {
            return std::shared_ptr<std::exception>(std::make_shared<BackendException>(code, "message"));
        };
        // Without a code the parentheses stay, but empty; the next row shows the same kind with
        // its code filled in.
        QTest::newRow("refused without code") << "en" << account(AccountError::refused) << "Login refused ().";
        QTest::newRow("refused with code")
            << "nl" << account(AccountError::refused, "USER_DISABLED") << "Inloggen geweigerd (USER_DISABLED).";
        QTest::newRow("not created de") << "de" << account(AccountError::notCreated, "X")
                                        << "Das Konto konnte nicht erstellt werden (X).";
        QTest::newRow("session expired fr") << "fr" << account(AccountError::sessionExpired, "TOKEN_EXPIRED")
                                            << "Votre session a expiré (TOKEN_EXPIRED). Reconnectez-vous.";
        QTest::newRow("offline nl") << "nl" << account(AccountError::offline)
                                    << "Verbinden mislukt: controleer uw internettoegang.";
        QTest::newRow("wrong credentials de")
            << "de" << account(AccountError::wrongCredentials) << "E-Mail oder Passwort falsch.";
        // The status number chooses the sentence: 500 and 503 share the general one and show their
        // number, while 401 and 404 have their own and leave it out. The "message" given to the
        // exception appears in none of them.
        QTest::newRow("server error en") << "en" << backend(500) << "Server error (500).";
        QTest::newRow("server error nl") << "nl" << backend(503) << "Serverfout (503).";
        QTest::newRow("401 fr") << "fr" << backend(401) << "Session expirée : reconnectez-vous.";
        QTest::newRow("404 de") << "de" << backend(404) << "orvane-Konto nicht gefunden.";
        // For a type it does not know, errorText shows what() in parentheses. The "é" checks that
        // those bytes are read as UTF-8.
        QTest::newRow("other error of no known type")
            << "en" << std::shared_ptr<std::exception>(std::make_shared<std::runtime_error>("é boom"))
            << "Unexpected error (é boom).";
        // Takes the exception by value, so decltype(e) is its plain concrete type and make_shared
        // copies it whole before the pointer is converted to the base.
        const auto error = [](auto e) { return std::shared_ptr<std::exception>(std::make_shared<decltype(e)>(e)); };
        using P = ConfigError::Problem;
        using E = ConfigError::Expected;
        QTest::newRow("config wrong type de") << "de" << error(ConfigError({P::wrongType, "hotkey", E::text}, "x"))
                                              << "Die Datei config.json ist nicht verwendbar: „hotkey“ muss Text sein.";
        QTest::newRow("config not JSON fr") << "fr" << error(ConfigError({P::notJson, "", E::text, "", 3, 7}, "x"))
                                            << "Le fichier config.json est inutilisable : ce n'est pas du JSON valide "
                                               "(ligne 3, colonne 7).";
        QTest::newRow("config list nl") << "nl"
                                        << error(ConfigError({P::wrongType, "language_codes", E::textList}, "x"))
                                        << "Het bestand config.json is onbruikbaar: ‘language_codes’ moet een lijst "
                                           "van teksten zijn.";
        // The shortcut is stored as "ctrl+space" and its keys are named only when the text is
        // made, giving "Strg+Leertaste" in German.
        QTest::newRow("shortcut taken, labelled in the language")
            << "de" << error(ShortcutTaken("ctrl+space"))
            << "die Tastenkombination Strg+Leertaste wird bereits von einem anderen Programm verwendet";
        // The sentence is chosen by the error code and takes the file name from the exception's
        // path; its own message, "cannot write the file", is not shown.
        QTest::newRow("full disk names the file")
            << "en"
            << error(std::filesystem::filesystem_error("cannot write the file", std::filesystem::path("/d/kept.pcm"),
                                                       std::make_error_code(std::errc::no_space_on_device)))
            << "The disk is full: /d/kept.pcm could not be written.";
        QTest::newRow("no microphone de")
            << "de" << error(PlatformError(PlatformError::Kind::noMicrophone, "no recording device is available"))
            << "Es ist kein Mikrofon angeschlossen.";
    }

    // Every kind of failure has a sentence of its own in every language, free of the
    // technical text, and network trouble ends with the advice to check the connection.
    void everyErrorKind_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("checkConnection");
        QTest::newRow("de") << "de"
                            << "Prüfen Sie Ihre Internetverbindung.";
        QTest::newRow("en") << "en"
                            << "Check your Internet connection.";
        QTest::newRow("fr") << "fr"
                            << "Vérifiez votre connexion Internet.";
        QTest::newRow("nl") << "nl"
                            << "Controleer uw internetverbinding.";
    }

    // Builds one list of failures and runs it through liveErrorText in the row's language. A new
    // kind of error has to be added to this list by hand to be covered, except for account errors,
    // which are counted through.
    void everyErrorKind() {
        QFETCH(QString, language);
        QFETCH(QString, checkConnection);
        using P = ConfigError::Problem;
        using E = ConfigError::Expected;
        namespace fs = std::filesystem;
        // The path is the same for the three file errors, so their sentences can differ only
        // through the error code.
        const auto file = [](std::errc code) {
            return std::make_exception_ptr(fs::filesystem_error("tech", fs::path("/d/f"), std::make_error_code(code)));
        };
        struct Case {
            std::exception_ptr error;
            bool network;  // ends with the advice to check the connection
        };
        std::vector<Case> cases;
        for (auto kind : {IoError::Kind::refused, IoError::Kind::timedOut, IoError::Kind::nameResolution,
                          IoError::Kind::tls, IoError::Kind::broken, IoError::Kind::other})
            cases.push_back({std::make_exception_ptr(IoError(kind, "tech")), true});
        // An aborted transfer is listed apart because it need not end with the connection advice.
        // Where network is false, the ending is simply not checked.
        cases.push_back({std::make_exception_ptr(IoError(IoError::Kind::aborted, "tech")), false});
        cases.push_back({std::make_exception_ptr(TimeoutError("tech")), true});
        cases.push_back({std::make_exception_ptr(HttpError("tech")), true});
        cases.push_back({std::make_exception_ptr(SpeechRefusal(400, "tech")), false});
        for (auto kind :
             {PlatformError::Kind::noMicrophone, PlatformError::Kind::microphoneUnusable,
              PlatformError::Kind::clipboardBusy, PlatformError::Kind::clipboardUnusable,
              PlatformError::Kind::noDisplay, PlatformError::Kind::keysUnusable, PlatformError::Kind::other})
            cases.push_back({std::make_exception_ptr(PlatformError(kind, "tech")), false});
        for (auto code : {std::errc::no_space_on_device, std::errc::permission_denied, std::errc::io_error})
            cases.push_back({file(code), false});
        // Members left out at the end keep their defaults. The four wrongType entries share the
        // key "k", so only the expected type can make their sentences differ.
        for (const ConfigError::Details& d :
             std::vector<ConfigError::Details>{{P::notUtf8},
                                               {P::notJson, "", E::text, "", 1, 2},
                                               {P::notObject},
                                               {P::wrongType, "k", E::text},
                                               {P::wrongType, "k", E::trueOrFalse},
                                               {P::wrongType, "k", E::textList},
                                               {P::wrongType, "k", E::object},
                                               {P::missing, "k"},
                                               {P::notAddress, "k"},
                                               {P::unknownShortcutKey, "hotkey", E::text, "v"},
                                               {P::unknownEnvironment, "environment", E::text, "v"}})
            cases.push_back({std::make_exception_ptr(ConfigError(d, "tech")), false});
        cases.push_back({std::make_exception_ptr(SecretProtectionError("tech")), false});
        cases.push_back({std::make_exception_ptr(StartError("tech")), false});
        cases.push_back({std::make_exception_ptr(FormatError("tech")), false});
        cases.push_back({std::make_exception_ptr(StateError("tech")), false});
        cases.push_back({std::make_exception_ptr(ShortcutTaken("ctrl+space")), false});
        for (int code : {401, 404, 500})
            cases.push_back({std::make_exception_ptr(BackendException(code, "tech")), false});
        // Walks the enumeration by number, which requires values without gaps from 0 and
        // notConfigured as the last one; a kind added after it would be left out here.
        for (int kind = 0; kind <= int(AccountError::notConfigured); ++kind)
            // Their texts are given as they are, the offline one included.
            cases.push_back({std::make_exception_ptr(AccountException(AccountError(kind), "CODE")), false});

        useLanguage(language.toStdString());
        QSet<QString> seen;
        for (const Case& c : cases) {
            const QString text = liveErrorText(c.error)();
            // The search is for the bare letters "tech", so a translation containing a word such
            // as "technical" would fail too, even if no exception message had slipped in.
            QVERIFY2(!text.isEmpty() && !text.contains("tech"), qPrintable(text));
            // The set spans error types as well as kinds: a backend 401 and an expired account
            // session, for instance, may not read the same.
            QVERIFY2(!seen.contains(text), qPrintable("two kinds share " + text));
            seen.insert(text);
            if (c.network) QVERIFY2(text.endsWith(checkConnection), qPrintable(text));
        }
    }

    void errorText() {
        QFETCH(QString, language);
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, expected);
        // errorText takes no language, so the current one has to be selected before the call.
        useLanguage(language.toStdString());
        QCOMPARE(orvane::errorText(*error), expected);
    }

    // Each language's own order and words; local times.
    void datesAndNumbers_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("monthDay");
        QTest::addColumn<QString>("number");
        QTest::newRow("en") << "en"
                            << "March 5"
                            << "1,500.50";
        // French groups thousands with the narrow no-break space U+202F; an ordinary space would
        // not compare equal.
        QTest::newRow("fr") << "fr"
                            << "5 mars" << u"1\u202f500,50"_s;
        QTest::newRow("de") << "de"
                            << "5. März"
                            << "1.500,50";
        QTest::newRow("nl") << "nl"
                            << "5 maart"
                            << "1.500,50";
    }

    void datesAndNumbers() {
        QFETCH(QString, language);
        QFETCH(QString, monthDay);
        QFETCH(QString, number);
        useLanguage(language.toStdString());
        const QDateTime time(QDate(2025, 3, 5), QTime(14, 7));
        // ICU's pattern, and the one taken from Qt's locale data when there is no ICU (Wine,
        // Windows before 10 1903): the same text.
        for (const auto write : {&formatSkeleton, &formatSkeletonWithQt}) {
            // Both writers go through the same checks. The 5th shows that a day has no leading
            // zero, unlike the hour and minute in "09:05", and "Hm" means the 24-hour clock in
            // English too.
            QCOMPARE(write(time, "MMMMd"), monthDay);
            QCOMPARE(write(time, "Hm"), "14:07");
            QCOMPARE(write(QDateTime(QDate(2025, 3, 5), QTime(9, 5)), "Hm"), "09:05");
            QCOMPARE(write(QDateTime(QDate(2025, 12, 31), QTime(23, 59)), "MMMMd").contains("31"), true);
        }
        // The second argument is the number of decimals: 1500.5 is filled up to two, giving
        // "1,500.50" in English.
        QCOMPARE(formatNumber(1500.5, 2), number);
    }

    // The patterns taken from Qt's data: quoted words, the 12-hour clock and a weekday first.
    void qtSkeletonPatterns_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("skeleton");
        QTest::addColumn<QString>("pattern");
        // US English normally writes times with AM and PM; the capital H in the skeleton must
        // override that, leaving no such marker in the pattern.
        QTest::newRow("en_US 12-hour clock") << "en_US"
                                             << "Hm"
                                             << "HH:mm";
        // The quotes must survive when the pattern is cut down: unquoted, the "d" in "de" would
        // itself be read as the day number.
        QTest::newRow("es quoted words") << "es_ES"
                                         << "MMMMd"
                                         << "d 'de' MMMM";
        QTest::newRow("de weekday and year left out") << "de_DE"
                                                      << "MMMMd"
                                                      << "d. MMMM";
        // A skeleton with both parts gives the date pattern, one space, then the time pattern.
        QTest::newRow("en_US date and time") << "en_US"
                                             << "MMMMdHm"
                                             << "MMMM d HH:mm";
    }

    void qtSkeletonPatterns() {
        QFETCH(QString, locale);
        QFETCH(QString, skeleton);
        QFETCH(QString, pattern);
        // The locale is passed in, so these rows do not depend on the current language.
        QCOMPARE(qtSkeletonPattern(QLocale(locale), skeleton), pattern);
    }

    // The toolkit's own texts and the default locale follow the interface language, and
    // back again: the menu of a text field, a standard button.
    void toolkitFollows_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("de") << "de"
                            << "&Rückgängig"
                            << "Abbrechen";
        QTest::newRow("fr") << "fr"
                            << "&Annuler"
                            << "Annuler";
        QTest::newRow("nl") << "nl"
                            << "&Ongedaan maken"
                            << "Annuleren";
        // English comes after Dutch on purpose of the check: the expected texts equal Qt's source
        // texts, so a Dutch translation still installed would show up as "Annuleren".
        QTest::newRow("en") << "en"
                            << "&Undo"
                            << "Cancel";
    }

    void toolkitFollows() {
        QFETCH(QString, language);
        QFETCH(QString, undo);
        QFETCH(QString, cancel);
        useLanguage(language.toStdString());
        QCOMPARE(QLocale().name().left(2), language);
        // The context and the source text together are the lookup key, ampersand included. Qt
        // returns the source text when it finds no translation, so the other three languages fail
        // here if theirs is not loaded.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    // A kept text follows a change of language; an error's text too.
    void liveTexts() {
        useLanguage("en");
        // Holds a pointer to the member function rather than a finished string, so the words are
        // looked up at each call.
        const LiveText text = liveText(&AppLocalizations::logOut);
        const LiveText error = liveErrorText(std::make_exception_ptr(AccountException(AccountError::offline)));
        // These are plain strings taken while English is current. The same two objects are called
        // again after the switch, and would still equal them if the text had been fixed on
        // creation.
        const QString english[] = {text(), error()};
        useLanguage("de");
        QVERIFY(text() != english[0]);
        QCOMPARE(text(), lookupAppLocalizations("de").logOut());
        QCOMPARE(error(), "Verbindung nicht möglich: Prüfen Sie Ihren Internetzugang.");
        QVERIFY(error() != english[1]);
    }
};

// Creates a QCoreApplication without a GUI, so the tests need no display, while translate() still
// has an application to work with. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
