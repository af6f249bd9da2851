/*
 * Supplies the German wording of the program's user interface: a small table of strings written as
 * code, handed out through one shared object. Callers reach it through appLocalizationsDe(), which
 * returns the base interface, so virtual dispatch picks the German text for whichever message is
 * asked for. Fixed messages return a literal, while messages with a parameter splice it in by
 * concatenation or by QString::arg(). The class adds no data members and its methods are const, so
 * calls may come in any order. Some results are fragments worded to stand inside another message,
 * which makes capital letters, trailing spaces and full stops part of the contract.
 */
#include "l10n/app_localizations_de.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Each text overrides a virtual of the base with the same signature, so a renamed or retyped
// method in the interface stops the build here instead of silently losing its German text.
// Sentences that address the user keep to the formal "Sie"; button labels use the infinitive, as
// in "Kopieren". The literals contain umlauts, typographic quotes and ellipses directly, so the
// file has to stay saved, and be compiled, as UTF-8.
class AppLocalizationsDe final : public AppLocalizations {
public:
    // "de" is the ISO 639-1 code for German. The _s suffix turns a UTF-16 literal into a QString
    // whose characters live in the program's read-only data, so returning such a literal by value,
    // as most methods below do, needs no heap allocation.
    AppLocalizationsDe() : AppLocalizations(u"de"_s) {}

    QString pillAccount() const override { return u"orvane-Konto"_s; }
    QString pillLogIn() const override { return u"Anmelden"_s; }
    QString pillQuit() const override { return u"Beenden"_s; }
    QString pillCancelDictation() const override { return u"Diktat abbrechen"_s; }
    // "Beenden" here means ending the dictation, whereas in pillQuit() the same word means leaving
    // the program. The two stay distinct methods because other languages need different words.
    QString pillFinishAndInsert() const override { return u"Beenden und einfügen"_s; }
    QString pillProcessing() const override { return u"Verarbeitung…"_s; }
    QString pillStarting() const override { return u"Mikrofon wird geöffnet…"_s; }
    QString pillListening() const override { return u"Hört zu"_s; }
    QString pillInserted() const override { return u"Eingefügt"_s; }
    // The label lands in the middle of the sentence, so it must be the bare name of the shortcut
    // without punctuation: "Strg+V" gives "Text bereit. Cursor setzen, dann Strg+V." The trailing
    // full stop comes from here.
    QString pillTextReadyPlaceCursor(const QString& pasteLabel) const override {
        return u"Text bereit. Cursor setzen, dann "_s + pasteLabel + u"."_s;
    }
    QString pillTextReadyNoField() const override { return u"Text bereit: kein Textfeld."_s; }
    // An empty label is a valid input and means there is no shortcut to offer. The text then
    // shrinks to the warning alone, since the longer form would otherwise end in ":  fügt ihn
    // ein." with nothing to press.
    QString pillMayNotHaveArrived(const QString& pasteLabel) const override {
        if (pasteLabel.isEmpty()) return u"Text evtl. nicht angekommen."_s;
        // "ihn" refers back to the masculine "Text". The messages about a kept dictation use "es"
        // instead, for the neuter "Diktat", so the endings can't be shared between them.
        return u"Text evtl. nicht angekommen: "_s + pasteLabel + u" fügt ihn ein."_s;
    }
    // Names the cause because the user can't see it: Windows does not let a program with ordinary
    // rights send simulated input to a window running as administrator, so the text has to be
    // pasted by hand.
    QString pillTextReadyElevated() const override { return u"Text bereit: das Fenster läuft als Administrator."_s; }
    QString pillCopy() const override { return u"Kopieren"_s; }
    QString pillClose() const override { return u"Schließen"_s; }
    QString pillRetry() const override { return u"Wiederholen"_s; }
    QString pillDiscardDictation() const override { return u"Diktat verwerfen"_s; }
    // The label opens the sentence, so the literal starts with the separating space: "F9" gives
    // "F9 loslassen zum Beenden". Dropping that space would glue the two words together.
    QString pillReleaseToFinish(const QString& hotkeyLabel) const override {
        return hotkeyLabel + u" loslassen zum Beenden"_s;
    }
    QString pillMicrophoneSilent(const QString& device) const override {
        // An empty device name selects the general wording. With a name such as "Headset" the
        // result is "Kein Ton von Headset"; no article is added, because the grammatical gender of
        // a device name can't be known.
        return device.isEmpty() ? u"Kein Ton vom Mikrofon"_s : u"Kein Ton von "_s + device;
    }
    QString pillOfflineStillRecording() const override { return u"Keine Internetverbindung: Aufnahme läuft weiter"_s; }
    // The reason is appended as it comes, with no punctuation after it, so it has to bring its own
    // full stop if one is wanted. The same holds for msgError(), msgCouldNotCorrect() and
    // msgSettings(). The error texts further down are whole sentences and fit:
    // msgError(errorNotNow()) reads "Fehler: Das ist im Moment nicht möglich."
    QString msgCouldNotStart(const QString& reason) const override { return u"Start nicht möglich: "_s + reason; }
    QString msgError(const QString& reason) const override { return u"Fehler: "_s + reason; }
    // Another sentence follows the reason, so the reason must be a complete sentence with its own
    // full stop. With errorNoMicrophone() the result is "Mikrofon nicht verfügbar: Es ist kein
    // Mikrofon angeschlossen. Das nächste Diktat versucht es erneut." A bare fragment would run
    // into "Das nächste Diktat".
    QString msgMicrophoneUnavailable(const QString& reason) const override {
        return u"Mikrofon nicht verfügbar: "_s + reason + u" Das nächste Diktat versucht es erneut."_s;
    }
    QString msgNoInternet() const override { return u"Keine Internetverbindung."_s; }
    // Differs from msgNoInternet() by telling the user that the dictation was kept. Use it only
    // once the dictation really is stored, since the user will rely on it and not dictate again.
    QString msgNoInternetKept() const override { return u"Keine Internetverbindung. Diktat aufbewahrt."_s; }
    // The message stands as a second sentence after "Diktat aufbewahrt. ", so it should start with
    // a capital letter and end with its own punctuation.
    QString msgDictationKept(const QString& message) const override { return u"Diktat aufbewahrt. "_s + message; }
    QString msgKeptPressToInsert(const QString& hotkeyLabel) const override {
        return u"Diktat aufbewahrt: "_s + hotkeyLabel + u" fügt es ein."_s;
    }
    QString msgConnectionRestored(const QString& hotkeyLabel) const override {
        return u"Wieder online: "_s + hotkeyLabel + u" fügt das Diktat ein."_s;
    }
    // Takes no shortcut because there is nothing to insert yet: the transcription itself still
    // waits for the connection. msgDictationReady() and msgConnectionRestored() are the texts that
    // name the key to press.
    QString msgKeptUntilOnline() const override { return u"Diktat aufbewahrt: Transkription, sobald wieder online."_s; }
    QString msgDictationReady(const QString& hotkeyLabel) const override {
        return u"Diktat bereit: "_s + hotkeyLabel + u" fügt es ein."_s;
    }
    QString msgNoSpeech() const override { return u"Keine Sprache erkannt"_s; }
    // The two branches need different word order, not just a different noun: empty gives "Vom
    // Mikrofon war nichts zu hören.", while "Headset" gives "Von Headset war nichts zu hören."
    // Hence two whole sentences instead of one template with a default device name.
    QString msgNothingHeard(const QString& device) const override {
        return device.isEmpty() ? u"Vom Mikrofon war nichts zu hören."_s
                                : u"Von "_s + device + u" war nichts zu hören."_s;
    }
    QString msgMicrophoneDisconnected() const override { return u"Das Mikrofon wurde getrennt."_s; }
    QString msgMicrophoneDisconnectedInserted() const override { return u"Mikrofon getrennt. Text eingefügt."_s; }
    QString msgSentToKleos() const override { return u"An Kleos gesendet"_s; }
    QString msgCopied() const override { return u"Kopiert"_s; }
    QString msgCorrected() const override { return u"Korrigiert"_s; }
    QString msgSelectWordFirst(const QString& correctLabel) const override {
        return u"Erst das Wort markieren, dann "_s + correctLabel + u" drücken."_s;
    }
    QString msgCouldNotCorrect(const QString& reason) const override { return u"Korrektur nicht möglich: "_s + reason; }
    QString msgSettings(const QString& reason) const override { return u"Einstellungen: "_s + reason; }
    // Starts in lower case and has no full stop because it is worded as a reason to follow a
    // colon, for instance msgSettings(msgShortcutTaken(label)). To show the same fact on its own,
    // use shortcutTaken(), which is a complete sentence.
    QString msgShortcutTaken(const QString& hotkeyLabel) const override {
        return u"die Tastenkombination "_s + hotkeyLabel + u" wird bereits von einem anderen Programm verwendet"_s;
    }
    QString traySettings() const override { return u"Einstellungen"_s; }
    // arg() replaces %1 with the version, so "2.0" gives "Version 2.0". The word is the same in
    // German, but the text still belongs here with the other translations.
    QString versionLine(const QString& version) const override { return u"Version %1"_s.arg(version); }
    QString versionLineOf(const QString& version, const QString& environment) const override {
        // Both values go into one arg() call, which fills %1 and %2 in a single pass. Chaining two
        // calls would scan the version again, and a "%2" inside it would be taken for a
        // placeholder.
        return u"Version %1 · Umgebung %2"_s.arg(version, environment);
    }
    QString backToSettings() const override { return u"Einstellungen"_s; }
    QString cancel() const override { return u"Abbrechen"_s; }
    QString signInHeading() const override { return u"Bitte geben Sie Ihre Zugangsdaten ein"_s; }
    QString signUpHeading() const override { return u"Konto erstellen"_s; }
    QString emailHint() const override { return u"E-Mail"_s; }
    QString passwordHint() const override { return u"Passwort"_s; }
    QString confirmPasswordHint() const override { return u"Passwort wiederholen"_s; }
    QString showPassword() const override { return u"Passwort anzeigen"_s; }
    QString hidePassword() const override { return u"Passwort verbergen"_s; }
    // Lead and link are two pieces of one sentence, split so that the second can be a link.
    // "gelesen" takes the accusative, which shows in the article of agreementLink(), "den";
    // rewording either lead means checking the article of its link. Neither lead ends in a space,
    // so the gap before the link has to come from the layout.
    QString privacyLead() const override { return u"Ich habe gelesen:"_s; }
    QString privacyLink() const override { return u"die Datenschutzerklärung"_s; }
    QString agreementLead() const override { return u"Ich habe gelesen und akzeptiere:"_s; }
    QString agreementLink() const override { return u"den Auftragsverarbeitungsvertrag (AVV)"_s; }
    QString logIn() const override { return u"Anmelden"_s; }
    QString loggingIn() const override { return u"Anmeldung läuft…"_s; }
    QString createAccount() const override { return u"Konto erstellen"_s; }
    QString creatingAccount() const override { return u"Das Konto wird erstellt…"_s; }
    // The trailing space is deliberate: the text is followed on the same line by a link, as in
    // "Schon Mitglied? Anmelden". notMemberYet() and forgotPassword() end the same way, so
    // trimming these strings would join them to their links.
    QString alreadyMember() const override { return u"Schon Mitglied? "_s; }
    QString logInLink() const override { return u"Anmelden"_s; }
    QString notMemberYet() const override { return u"Noch kein Mitglied? "_s; }
    QString createAnAccount() const override { return u"Konto erstellen"_s; }
    QString forgotPassword() const override { return u"Passwort vergessen? "_s; }
    QString resetPasswordLink() const override { return u"Hier klicken, um es zurückzusetzen"_s; }
    // Worded as a condition so that it is true whether or not the address belongs to an account.
    // The caller can show it in both cases without telling the user which one applies.
    QString resetEmailSent() const override {
        return u"Falls ein Konto mit dieser Adresse besteht, wurde soeben eine E-Mail zum Zurücksetzen an sie gesendet."_s;
    }
    QString passwordEmpty() const override { return u"Das Passwort darf nicht leer sein."_s; }
    QString passwordsDiffer() const override { return u"Die Passwörter stimmen nicht überein."_s; }
    // Covers the state between two steps: the account exists but can't be used yet. It therefore
    // sends the user to sign in shortly rather than to register again, which would run into
    // accountEmailInUse().
    QString accountNotReady() const override {
        return u"Ihr Konto ist erstellt, aber noch nicht bereit. Melden Sie sich gleich an."_s;
    }
    // The other texts spell the program's name in their own literals and don't call this method,
    // so a change here does not carry over to them.
    QString brandName() const override { return u"calverin"_s; }
    QString logOut() const override { return u"Abmelden"_s; }
    QString correctionWindowTitle() const override { return u"orvane – Korrektur"_s; }
    // The word is placed between German quotation marks, low at the start and high at the end,
    // which sets it off from the sentence even if it contains spaces. For "Meier" the result
    // begins "Das Diktat schrieb „Meier“."
    QString correctionSentence(const QString& word) const override {
        return u"Das Diktat schrieb „%1“. Geben Sie die richtige Schreibweise ein:"_s.arg(word);
    }
    QString correctionDictionary() const override { return u"Wörterbuch"_s; }
    QString correctionFooter() const override {
        return u"Das korrigierte Wort ersetzt das markierte und kommt in Ihr Wörterbuch: Künftige Diktate schreiben es so, am Computer und auf dem Handy."_s;
    }
    QString correctionCorrect() const override { return u"Korrigieren"_s; }
    QString correctionSaving() const override { return u"Wird gespeichert…"_s; }
    QString correctionEmpty() const override { return u"Geben Sie die richtige Schreibweise des Wortes ein."_s; }
    QString correctionFailed() const override {
        return u"Das Wörterbuch konnte nicht aktualisiert werden. Prüfen Sie Ihre Internetverbindung."_s;
    }
    // The language names are given in German, not in the language they stand for, so a German user
    // sees "Französisch" rather than "Français".
    QString languageFrench() const override { return u"Französisch"_s; }
    QString languageDutch() const override { return u"Niederländisch"_s; }
    QString languageGerman() const override { return u"Deutsch"_s; }
    QString languageEnglish() const override { return u"Englisch"_s; }
    // These are the names printed on, or used for, German keyboards. The advice in
    // shortcutUnusableOnWindows() and shortcutUnusableOnTheSystem() uses the same words,
    // "Leertaste", "Strg" and "Umschalt"; keep them alike so the user recognises a key in both
    // places.
    QString keySpace() const override { return u"Leertaste"_s; }
    QString keyCtrl() const override { return u"Strg"_s; }
    QString keyShift() const override { return u"Umschalt"_s; }
    QString accountWrongCredentials() const override { return u"E-Mail oder Passwort falsch."_s; }
    QString accountDisabled() const override { return u"Dieses Konto ist deaktiviert."_s; }
    QString accountTooManyAttempts() const override {
        return u"Zu viele Versuche. Versuchen Sie es in einigen Minuten erneut."_s;
    }
    // The code is shown in brackets as received and isn't translated, so a user can quote it when
    // asking for help. accountEmailNotSent(), accountSessionExpired() and accountNotCreated()
    // treat their codes the same way.
    QString accountRefused(const QString& code) const override { return u"Anmeldung abgelehnt ("_s + code + u")."_s; }
    QString accountEmailMissing() const override { return u"Geben Sie Ihre E-Mail-Adresse ein."_s; }
    QString accountEmailNotSent(const QString& code) const override {
        return u"Die E-Mail konnte nicht gesendet werden ("_s + code + u")."_s;
    }
    QString accountSignedOut() const override { return u"Melden Sie sich bei Ihrem orvane-Konto an."_s; }
    QString accountSessionExpired(const QString& code) const override {
        return u"Ihre Sitzung ist abgelaufen ("_s + code + u"). Melden Sie sich erneut an."_s;
    }
    QString accountOffline() const override { return u"Verbindung nicht möglich: Prüfen Sie Ihren Internetzugang."_s; }
    QString accountEmailInUse() const override { return u"Mit dieser E-Mail-Adresse besteht bereits ein Konto."_s; }
    QString accountInvalidEmail() const override { return u"Bitte geben Sie eine gültige E-Mail-Adresse ein."_s; }
    // The minimum of 6 is written into the sentence, not passed in. If the rule for password
    // length changes, this text has to be edited with it.
    QString accountWeakPassword() const override { return u"Das Passwort muss mindestens 6 Zeichen lang sein."_s; }
    QString accountNotCreated(const QString& code) const override {
        return u"Das Konto konnte nicht erstellt werden ("_s + code + u")."_s;
    }
    QString accountNotConfigured() const override {
        return u"Diese Version von orvane kann den Kontodienst nicht erreichen: Sie wurde ohne den Zugangsschlüssel des Dienstes erstellt."_s;
    }
    QString backendSessionExpired() const override { return u"Sitzung abgelaufen: Melden Sie sich erneut an."_s; }
    QString backendAccountNotFound() const override { return u"orvane-Konto nicht gefunden."_s; }
    // QString::number() writes plain decimal digits without regard to the locale, so 503 gives
    // "Serverfehler (503)." and a larger number gets no grouping dots. That suits a status code,
    // which is an identifier and not a quantity.
    QString backendServerError(int code) const override {
        return u"Serverfehler ("_s + QString::number(code) + u")."_s;
    }
    // From here to errorUnexpected() the texts are complete sentences that end in a full stop, so
    // they can be shown alone or passed as the reason to messages such as msgError(). Keep the
    // final full stop when editing, because those messages add none.
    QString errorConnectionRefused() const override {
        return u"Der Server hat die Verbindung abgelehnt. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorServerNotFound() const override {
        return u"Der Server wurde nicht gefunden. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorNoAnswer() const override {
        return u"Der Server hat nicht rechtzeitig geantwortet. Prüfen Sie Ihre Internetverbindung."_s;
    }
    // The sentence tells the user that nothing was sent. It is therefore right only for a
    // certificate check that fails during the connection setup, before any request data goes out.
    QString errorCertificate() const override {
        return u"Das Zertifikat des Servers konnte nicht geprüft werden, daher wurde nichts gesendet. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorConnectionLost() const override {
        return u"Die Verbindung wurde unterbrochen. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorNetwork() const override {
        return u"Der Datenaustausch über das Netz ist fehlgeschlagen. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorCancelled() const override { return u"Der Vorgang wurde abgebrochen."_s; }
    QString errorTookTooLong() const override {
        return u"Das hat zu lange gedauert. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString errorServiceRefused() const override {
        return u"Der Dienst hat die Anfrage abgelehnt. Prüfen Sie Ihre Internetverbindung."_s;
    }
    // arg() also accepts the integer directly and, with a plain %1, formats it without
    // locale-specific grouping: 429 gives "(429)".
    QString errorSpeechRefused(int status) const override {
        return u"Der Spracherkennungsdienst hat das Diktat abgelehnt (%1)."_s.arg(status);
    }
    QString errorNoMicrophone() const override { return u"Es ist kein Mikrofon angeschlossen."_s; }
    QString errorMicrophoneUnusable() const override {
        return u"Das Mikrofon kann nicht verwendet werden: Es ist vielleicht getrennt oder von einem anderen Programm belegt."_s;
    }
    QString errorClipboardBusy() const override {
        return u"Die Zwischenablage wird von einem anderen Programm verwendet. Versuchen Sie es gleich noch einmal."_s;
    }
    QString errorClipboardUnusable() const override { return u"Die Zwischenablage kann nicht verwendet werden."_s; }
    QString errorNoDisplay() const override {
        return u"Kein Bildschirm verfügbar, um orvane anzuzeigen (eine X11-Sitzung ist nötig)."_s;
    }
    QString errorKeysUnusable() const override {
        return u"Auf diesem Bildschirm können keine Tasten an andere Programme gesendet werden."_s;
    }
    QString errorSystemRefused() const override { return u"Das System hat den Vorgang abgelehnt."_s; }
    QString errorKeyring() const override {
        return u"Der Schlüsselbund des Systems ist nicht verwendbar, daher kann die Anmeldung nicht sicher aufbewahrt werden."_s;
    }
    QString errorNotStarted() const override { return u"Ein Fenster von orvane konnte nicht geöffnet werden."_s; }
    // The path is inserted in one pass and not scanned again, so a file name that itself contains
    // "%1" appears unchanged.
    QString errorDiskFull(const QString& path) const override {
        return u"Der Datenträger ist voll: %1 konnte nicht geschrieben werden."_s.arg(path);
    }
    QString errorFileNotAllowed(const QString& path) const override {
        return u"orvane darf die Datei %1 nicht verwenden."_s.arg(path);
    }
    QString errorFile(const QString& path) const override {
        return u"Die Datei %1 konnte nicht gelesen oder geschrieben werden."_s.arg(path);
    }
    QString errorUnreadableData() const override {
        return u"Es wurden Daten in unerwarteter Form empfangen oder gefunden."_s;
    }
    QString errorNotNow() const override { return u"Das ist im Moment nicht möglich."_s; }
    QString errorUnexpected(const QString& detail) const override { return u"Unerwarteter Fehler (%1)."_s.arg(detail); }
    // Frames one of the config fragments below and adds the final full stop itself. The problem
    // should therefore be a lower-case fragment without one: configUnusable(configNotUtf8()) reads
    // "Die Datei config.json ist nicht verwendbar: sie ist kein UTF-8-Text." The pronoun "sie" in
    // those fragments refers to "Die Datei", so it only makes sense inside this frame.
    QString configUnusable(const QString& problem) const override {
        return u"Die Datei config.json ist nicht verwendbar: %1."_s.arg(problem);
    }
    QString configNotUtf8() const override { return u"sie ist kein UTF-8-Text"_s; }
    QString configNotJson(int line, int column) const override {
        return u"sie ist kein gültiges JSON (Zeile %1, Spalte %2)"_s.arg(line).arg(column);
    }
    QString configNotObject() const override { return u"sie enthält kein JSON-Objekt"_s; }
    // The expected type is one of the short texts from configText() to configObject(), which carry
    // their own article where German needs one. For the key "abc" and configTextList() the result
    // is "„abc“ muss eine Liste von Texten sein". Passing both values in one arg() call keeps a
    // "%2" in the key, which comes from a file the user can edit, from being replaced.
    QString configWrongType(const QString& key, const QString& expected) const override {
        return u"„%1“ muss %2 sein"_s.arg(key, expected);
    }
    QString configText() const override { return u"Text"_s; }
    // "true" and "false" stay untranslated because they are the JSON literals that have to be
    // typed into the file.
    QString configTrueOrFalse() const override { return u"true oder false"_s; }
    QString configTextList() const override { return u"eine Liste von Texten"_s; }
    QString configObject() const override { return u"ein Objekt"_s; }
    QString configMissing(const QString& key) const override { return u"„%1“ fehlt"_s.arg(key); }
    QString configNotAddress(const QString& key) const override { return u"„%1“ ist keine gültige Adresse"_s.arg(key); }
    QString configUnknownShortcutKey(const QString& key) const override {
        return u"ein Tastenkürzel nennt eine unbekannte Taste, „%1“"_s.arg(key);
    }
    // "environment" is the literal key in the file and so isn't translated; only the value found
    // there is inserted.
    QString configUnknownEnvironment(const QString& name) const override {
        return u"„environment“ nennt keine bekannte Umgebung, „%1“"_s.arg(name);
    }
    QString configPreviousKept() const override { return u"Die bisherigen Einstellungen bleiben in Kraft."_s; }
    // "unten" assumes that the notice is placed above the settings rows. It also warns that the
    // rows show default values while dictation goes on with its earlier settings, so what is on
    // screen is not what is in use.
    QString configShownDefaults() const override {
        return u"Bis die Datei korrigiert ist, zeigen die Zeilen unten die Standardwerte, und das Diktat behält seine bisherigen Einstellungen."_s;
    }
    // Here the problem follows a full stop, so it must be a whole sentence, such as the result of
    // configUnusable(), and not one of the bare fragments that configUnusable() takes.
    QString configChoiceWaits(const QString& problem) const override {
        return u"Ihre Wahl ist gespeichert, wirkt aber erst, wenn die Datei korrigiert ist. %1"_s.arg(problem);
    }

    // --- Settings view ---
    QString settingsVersionAvailable(const QString& version) const override {
        return u"Version %1 ist verfügbar"_s.arg(version);
    }
    QString settingsDownload() const override { return u"Herunterladen"_s; }
    QString settingsRecordings() const override { return u"Aufnahmen"_s; }
    QString settingsTranscriptionHeader() const override { return u"Transkriptionseinstellungen"_s; }
    QString settingsLoading() const override { return u"Wird geladen…"_s; }
    QString settingsPreferencesUnavailable() const override {
        return u"Die Kontoeinstellungen sind nicht verfügbar. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString settingsAmountFormat() const override { return u"Betragsformat"_s; }
    QString settingsDateFormat() const override { return u"Datumsformat"_s; }
    QString settingsGender() const override { return u"Geschlecht für die Kongruenz"_s; }
    QString settingsClosingFormula() const override { return u"Grußformel"_s; }
    QString settingsDictionaries() const override { return u"Wörterbücher"_s; }
    QString settingsAutomaticDeletion() const override { return u"Automatisches Löschen"_s; }
    QString settingsNotSet() const override { return u"Nicht festgelegt"_s; }
    // "Keine" agrees with a feminine or plural noun, such as "Wörterbücher". Beside a masculine or
    // neuter noun German would need another form, so check the label before reusing it.
    QString settingsNone() const override { return u"Keine"_s; }
    QString genderFemale() const override { return u"Weiblich"_s; }
    QString genderMale() const override { return u"Männlich"_s; }
    QString genderUnspecified() const override { return u"Nicht angegeben"_s; }
    // Each period is a fixed phrase instead of a number joined to a unit, because the noun changes
    // with the count: "1 Woche" but "2 Wochen".
    QString periodDay() const override { return u"Nach 1 Tag"_s; }
    QString periodWeek() const override { return u"Nach 1 Woche"_s; }
    QString periodTwoWeeks() const override { return u"Nach 2 Wochen"_s; }
    QString periodMonth() const override { return u"Nach 1 Monat"_s; }
    QString settingsAccountFooter() const override {
        return u"Diese Einstellungen gehören zu Ihrem Konto: Sie gelten auch für die Mobil- und Web-App. Das automatische Löschen betrifft alle Ihre Aufnahmen, Text und Audio."_s;
    }
    QString settingsKleosHeader() const override { return u"Kleos"_s; }
    QString settingsKleosFooter() const override {
        return u"Zugangsdaten für Sprachbefehle, die mit „Kleos“ beginnen."_s;
    }
    QString settingsComputerHeader() const override { return u"Dieser Computer"_s; }
    QString settingsAppLanguage() const override { return u"App-Sprache"_s; }
    // Comes in a pair with settingsSameAsTheSystem(), as settingsWindowsMicrophone() does with
    // settingsTheSystemMicrophone(). Nothing in this class checks the platform, so the caller has
    // to pick the variant that fits.
    QString settingsSameAsWindows() const override { return u"Wie Windows"_s; }
    QString settingsSameAsTheSystem() const override { return u"Wie das System"_s; }
    QString settingsShortcut() const override { return u"Tastenkürzel"_s; }
    QString settingsPasteLast() const override { return u"Letztes Diktat erneut einfügen"_s; }
    QString settingsCorrectWord() const override { return u"Ein Wort korrigieren"_s; }
    QString settingsMicrophone() const override { return u"Mikrofon"_s; }
    QString settingsWindowsMicrophone() const override { return u"Windows-Standard"_s; }
    QString settingsTheSystemMicrophone() const override { return u"Systemstandard"_s; }
    QString settingsReadySound() const override { return u"Ton, wenn das Mikrofon zuhört"_s; }
    QString settingsYes() const override { return u"Ja"_s; }
    QString settingsNo() const override { return u"Nein"_s; }
    QString settingsNoSoundOutput() const override { return u"Keine Tonausgabe"_s; }
    QString settingsDictationLanguage() const override { return u"Diktiersprache"_s; }
    QString settingsAutomatic() const override { return u"Automatisch"_s; }
    QString settingsTextInsertion() const override { return u"Texteinfügung"_s; }
    QString insertPaste() const override { return u"Einfügen"_s; }
    QString insertType() const override { return u"Simuliertes Tippen"_s; }
    QString settingsDictationMode() const override { return u"Diktiermodus"_s; }
    QString dictationModeToggle() const override { return u"Starten und beenden"_s; }
    QString dictationModeHold() const override { return u"Halten zum Sprechen"_s; }
    QString dictationModeBoth() const override { return u"Tippen oder halten"_s; }
    // Quotes the labels of settingsPasteLast() and settingsCorrectWord() word for word and names
    // the choice from insertType(), "Simuliertes Tippen". Nothing links the strings, so renaming
    // one of those labels means changing it here too. The sentence about the bars turning red
    // likewise depends on how the recording indicator is drawn.
    QString settingsComputerFooter() const override {
        return u"„Letztes Diktat erneut einfügen“ schreibt Ihren letzten Text noch einmal an die Stelle des Cursors. „Ein Wort korrigieren“: Markieren Sie ein falsch geschriebenes Wort, drücken Sie das Tastenkürzel und tippen Sie die richtige Schreibweise; sie ersetzt das Wort und kommt in Ihr Wörterbuch. Das Mikrofon hört zu, wenn die Balken der Anzeige rot werden; der Ton zeigt es ebenfalls an. Simuliertes Tippen ist für Programme und Remotedesktops gedacht, die das Einfügen verweigern."_s;
    }
    QString settingsLoggedInAs() const override { return u"Sie sind angemeldet als:"_s; }
    // For a setting kept with the account, hence the advice about the connection.
    // settingsNotWritten() is the counterpart for a setting stored on this computer, where the
    // cause is local and is passed in as the reason.
    QString settingsNotSaved() const override {
        return u"Diese Einstellung konnte nicht gespeichert werden. Prüfen Sie Ihre Internetverbindung."_s;
    }
    // Adds nothing after the reason, so the reason must end with its own full stop, as
    // errorDiskFull() and errorFile() do.
    QString settingsNotWritten(const QString& reason) const override {
        return u"Diese Einstellung konnte auf diesem Computer nicht gespeichert werden: %1"_s.arg(reason);
    }
    QString settingsDictionariesUnavailable() const override {
        return u"Die Wörterbücher sind nicht verfügbar. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString settingsPromptHotkey() const override {
        return u"Drücken Sie das Tastenkürzel, das das Diktat startet und beendet."_s;
    }
    QString settingsPromptPasteLast() const override {
        return u"Drücken Sie das Tastenkürzel, das das letzte Diktat erneut einfügt."_s;
    }
    QString settingsPromptCorrect() const override {
        return u"Drücken Sie das Tastenkürzel, das das markierte Wort korrigiert."_s;
    }
    // Lists the phrase to speak in each of the four dictation languages. These are words the user
    // has to say, so they must match what the dictation recognises and can't be reworded freely as
    // a translation.
    QString settingsFormulaExplanation() const override {
        return u"Dieser Text wird unverändert, mit Zeilenumbrüchen, geschrieben, wenn Sie „Grußformel“ diktieren (auf Französisch „formule de politesse“, auf Niederländisch „beleefdheidsformule“, auf Englisch „closing formula“). Eine Formel pro Diktiersprache; lassen Sie die nicht benötigten leer."_s;
    }
    QString settingsNoFormula() const override { return u"Keine Formel"_s; }
    QString settingsDictionariesExplanation() const override {
        return u"Eigennamen und Begriffe, die das Diktat genau so schreiben muss, getrennt durch Kommas oder Zeilenumbrüche. Diese Wörterbücher gehören zu Ihrem Konto: Die Mobil- und Web-App verwendet sie ebenfalls."_s;
    }
    QString settingsNoTerms() const override { return u"Keine Begriffe"_s; }

    // --- Shortcut dialog ---
    QString shortcutTitle() const override { return u"Tastenkürzel"_s; }
    QString shortcutSave() const override { return u"Speichern"_s; }
    // States in words which combinations are accepted, so it has to follow the code that checks a
    // shortcut. It shares its text with shortcutUnusableOnTheSystem() except for who switches the
    // keyboard layout; a change to the allowed keys belongs in both.
    QString shortcutUnusableOnWindows() const override {
        return u"Verwenden Sie Strg, Alt oder Windows mit einem Buchstaben oder der Leertaste, oder eine Taste von F1 bis F12. Nicht Alt+Umschalt allein: Windows wechselt damit die Tastatur."_s;
    }
    QString shortcutUnusableOnTheSystem() const override {
        return u"Verwenden Sie Strg, Alt oder Windows mit einem Buchstaben oder der Leertaste, oder eine Taste von F1 bis F12. Nicht Alt+Umschalt allein: das System wechselt damit die Tastatur."_s;
    }
    QString shortcutTaken(const QString& label) const override {
        return u"%1 wird bereits von einem anderen Programm verwendet."_s.arg(label);
    }
    // Tells the user which of the program's own shortcuts already uses the combination, whereas
    // shortcutTaken() is for a conflict with another program. For "F9" and ShortcutUse::pasteLast
    // the result is "F9 ist bereits das Tastenkürzel zum erneuten Einfügen des letzten Diktats."
    QString shortcutOwn(const QString& label, ShortcutUse use) const override {
        // Has no default label on purpose of use: compilers that check enum switches can then warn
        // when a new ShortcutUse is added and not handled here.
        switch (use) {
        case ShortcutUse::dictation:
            return u"%1 ist bereits das Tastenkürzel zum Starten und Beenden des Diktats."_s.arg(label);
        case ShortcutUse::pasteLast:
            return u"%1 ist bereits das Tastenkürzel zum erneuten Einfügen des letzten Diktats."_s.arg(label);
        // Leaves the switch for the return below it. With that return outside the switch, every
        // path yields a text, even for a value that matches no case; such a value gets the wording
        // for correcting a word.
        case ShortcutUse::correct: break;
        }
        return u"%1 ist bereits das Tastenkürzel zum Korrigieren eines Wortes."_s.arg(label);
    }

    // --- Texts by language page ---
    QString textsDone() const override { return u"Fertig"_s; }

    // --- Kleos page ---
    QString kleosTitle() const override { return u"Kleos-Zugangsdaten"_s; }
    QString kleosUnavailable() const override {
        return u"Die Kleos-Zugangsdaten sind nicht verfügbar. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString kleosApiHeader() const override { return u"Kleos-API"_s; }
    QString kleosClientId() const override { return u"Client-ID"_s; }
    QString kleosClientSecret() const override { return u"Client-Secret"_s; }
    QString kleosUnchanged() const override { return u"Unverändert"_s; }
    // Says that these details are required, while kleosAccountFooter() describes its group as
    // needed only for time entries. The two results of a successful check, kleosSavedComplete()
    // and kleosSavedApiOnly(), reflect the same split.
    QString kleosApiFooter() const override {
        return u"Erforderlich. Von Wolters Kluwer ausgestellt. Nötig, um ein Dokument abzulegen und die Akte eines Zeiteintrags zu finden."_s;
    }
    QString kleosAccountHeader() const override { return u"Kleos-Konto (Zeiteinträge)"_s; }
    QString kleosCountry() const override { return u"Land"_s; }
    QString kleosLawFirm() const override { return u"Kanzlei"_s; }
    QString kleosUserName() const override { return u"Benutzername"_s; }
    QString kleosPassword() const override { return u"Passwort"_s; }
    QString kleosAccountFooter() const override {
        return u"Nur für Zeiteinträge nötig: Orvane meldet sich in Ihrem Namen bei Kleos an. Leer lassen, wenn Sie nur Dokumente ablegen."_s;
    }
    QString kleosYouHeader() const override { return u"Sie in Kleos"_s; }
    QString kleosMember() const override { return u"Mitglied"_s; }
    QString kleosNotChosen() const override { return u"Nicht gewählt"_s; }
    QString kleosAvailableAfterSaving() const override { return u"Nach dem Speichern verfügbar"_s; }
    QString kleosYouFooter() const override {
        return u"Der API-Schlüssel gilt für die ganze Kanzlei: Geben Sie an, wer Sie in Kleos sind. Ihre Zeiteinträge werden unter Ihrem Namen erfasst und Ihre Briefe damit unterzeichnet, sofern Sie keine andere verantwortliche Person diktieren."_s;
    }
    QString kleosCommandHeader() const override { return u"Befehlssprache"_s; }
    QString kleosLanguage() const override { return u"Sprache"_s; }
    QString kleosAppLanguage() const override { return u"Sprache der App"_s; }
    // The limit of 45 seconds is written out here and again in kleosDictationFooter(). The two
    // texts describe the short and the long side of one threshold, so change the number in both
    // together with the code that applies it.
    QString kleosCommandFooter() const override {
        return u"Diktate von höchstens 45 Sekunden werden in dieser Sprache transkribiert, in ein bis zwei Sekunden."_s;
    }
    QString kleosDictationHeader() const override { return u"Diktiersprachen"_s; }
    // Explains that an empty selection is valid and means the opposite of what it may suggest:
    // with no language ticked, detection is not restricted, instead of being switched off.
    QString kleosDictationFooter() const override {
        return u"Ab 45 Sekunden wird die Sprache unter den angehakten erkannt. Ein Diktat in einer nicht angehakten Sprache würde schlecht transkribiert. Keine angehakt: Jede Sprache wird erkannt."_s;
    }
    QString kleosEmailsHeader() const override { return u"Bestätigungs-E-Mails"_s; }
    QString kleosRemove() const override { return u"Entfernen"_s; }
    QString kleosAdd() const override { return u"Hinzufügen"_s; }
    QString kleosEmailsFooter() const override {
        return u"Jeder Kleos-Sprachbefehl sendet eine Bestätigung, oder eine Erklärung, wenn er scheitert, an diese Adressen."_s;
    }
    QString kleosActivationHeader() const override { return u"Aktivierung"_s; }
    QString kleosVoiceCommands() const override { return u"Kleos-Sprachbefehle"_s; }
    QString kleosActivationFooter() const override {
        return u"Wenn aus, werden Diktate, die mit „Kleos“ beginnen, wie gewohnt geschrieben, und nichts wird an Kleos gesendet."_s;
    }
    QString kleosCheckAndSave() const override { return u"Prüfen und speichern"_s; }
    QString kleosChecking() const override { return u"Prüfung bei Kleos…"_s; }
    QString kleosSavedComplete() const override {
        return u"Zugangsdaten geprüft. Zeiteinträge und Dokumente sind bereit."_s;
    }
    // For a check that covered the API details alone. It confirms documents only and asks for the
    // account, so that the user doesn't expect time entries to work yet.
    QString kleosSavedApiOnly() const override {
        return u"API-Zugangsdaten geprüft. Dokumente sind bereit; fügen Sie Ihr Kleos-Konto hinzu, um Zeiteinträge zu erfassen."_s;
    }
    QString kleosSaveFailed() const override {
        return u"Speichern nicht möglich. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString kleosNewAddressTitle() const override { return u"Geben Sie die neue E-Mail-Adresse ein"_s; }
    QString kleosOk() const override { return u"OK"_s; }

    // --- Recordings ---
    QString recordingsTitle() const override { return u"Aufnahmen"_s; }
    QString recordingsRefresh() const override { return u"Aktualisieren"_s; }
    QString recordingsUnavailable() const override {
        return u"Die Liste ist nicht verfügbar. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString recordingsEmpty() const override { return u"Keine Aufnahmen."_s; }
    QString recordingsCopy() const override { return u"Kopieren"_s; }
    QString recordingsMoreActions() const override { return u"Weitere Aktionen"_s; }
    QString recordingsRename() const override { return u"Umbenennen"_s; }
    QString recordingsDelete() const override { return u"Löschen"_s; }
    QString recordingsNoText() const override { return u"Diese Aufnahme hat keinen Text."_s; }
    QString recordingsTextUnreadable() const override {
        return u"Der Text konnte nicht gelesen werden. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString recordingsRenameTitle() const override { return u"Aufnahme umbenennen"_s; }
    QString recordingsRenameFailed() const override {
        return u"Die Aufnahme konnte nicht umbenannt werden. Prüfen Sie Ihre Internetverbindung."_s;
    }
    QString recordingsDeleteTitle() const override { return u"Diese Aufnahme löschen?"_s; }
    // The first literal is just the opening quotation mark; the closing one starts the text after
    // the name. "Brief" gives "„Brief“ wird mit Text und Audio endgültig gelöscht, …". The
    // sentence stresses that the deletion is final and reaches the other apps, because it is the
    // text to read before confirming.
    QString recordingsDeleteText(const QString& name) const override {
        return u"„"_s + name + u"“ wird mit Text und Audio endgültig gelöscht, hier und in der Mobil- und Web-App."_s;
    }
    // "nicht vollständig" leaves open that part of the recording is already gone, for example the
    // text but not the audio. That is why it advises trying again rather than saying that nothing
    // was changed.
    QString recordingsDeleteFailed() const override {
        return u"Die Aufnahme konnte nicht vollständig gelöscht werden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es dann erneut."_s;
    }
    QString recordingLoadingAudio() const override { return u"Audio wird geladen…"_s; }
    QString recordingAudioUnavailable() const override { return u"Das Audio dieser Aufnahme ist nicht verfügbar."_s; }
    QString recordingPlay() const override { return u"Abspielen"_s; }
    QString recordingPause() const override { return u"Pause"_s; }
    QString recordingPosition() const override { return u"Wiedergabeposition"_s; }
    QString recordingTranscription() const override { return u"Transkription"_s; }
    QString recordingCopyText() const override { return u"Text kopieren"_s; }
    QString recordingsUntitled() const override { return u"Ohne Titel"_s; }
};

// Returns a reference to the base type, so callers depend on the interface and not on the German
// class. They don't own the object and must not delete it.
const AppLocalizations& appLocalizationsDe() {
    // A local static is built on the first call, and since C++11 the language guarantees that this
    // happens once even if several threads arrive together. The object then lasts until the
    // program's static objects are destroyed, so the reference may be kept, but not used from
    // destructors that run after that.
    static const AppLocalizationsDe texts;
    return texts;
}

}  // namespace orvane
