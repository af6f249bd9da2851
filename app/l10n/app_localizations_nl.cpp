/*
 * Supplies the program's Dutch interface texts by overriding the text getters of AppLocalizations.
 * Other code gets them through appLocalizationsNl(), which hands out one shared constant object as
 * the base type, so a caller can show a text without knowing its language. Getters without
 * parameters return a fixed literal, while those with parameters build a sentence around a label,
 * reason, code or path with + or arg(). Nothing is stored between calls, so their order does not
 * matter. Some texts are fragments meant to sit inside others, which makes their capitals, spaces
 * and closing punctuation part of what callers rely on.
 */
#include "l10n/app_localizations_nl.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// The class is visible in this source file only, so other code works with the base type. The
// override on each getter makes the compiler reject a name or signature that no longer matches the
// base, instead of silently adding an unrelated method. The literals contain characters such as é,
// … and ‘ directly, so the file must be saved and compiled as UTF-8 or they come out garbled.
// Where a text addresses the reader it uses the formal "u" and "uw"; new texts should keep to
// that.
class AppLocalizationsNl final : public AppLocalizations {
public:
    // Hands the language code to the base class. The _s suffix builds a QString straight from the
    // UTF-16 literal, without converting from another encoding or copying the characters to the
    // heap, so returning these texts on each call stays cheap.
    AppLocalizationsNl() : AppLocalizations(u"nl"_s) {}

    QString pillAccount() const override { return u"orvane-account"_s; }
    QString pillLogIn() const override { return u"Inloggen"_s; }
    QString pillQuit() const override { return u"Afsluiten"_s; }
    QString pillCancelDictation() const override { return u"Dictaat annuleren"_s; }
    QString pillFinishAndInsert() const override { return u"Beëindigen en invoegen"_s; }
    QString pillProcessing() const override { return u"Verwerken…"_s; }
    QString pillStarting() const override { return u"Microfoon wordt geopend…"_s; }
    QString pillListening() const override { return u"Luistert"_s; }
    QString pillInserted() const override { return u"Ingevoegd"_s; }
    // The label ends the sentence and the full stop is added here, so pass it without punctuation:
    // "Ctrl+V" gives "Tekst klaar. Plaats de cursor, dan Ctrl+V."
    QString pillTextReadyPlaceCursor(const QString& pasteLabel) const override {
        return u"Tekst klaar. Plaats de cursor, dan "_s + pasteLabel + u"."_s;
    }
    QString pillTextReadyNoField() const override { return u"Tekst klaar: geen tekstveld."_s; }
    // An empty label is a valid input and means there is no shortcut to offer. The sentence then
    // stops after "aangekomen"; with "Ctrl+V" it goes on as "Tekst mogelijk niet aangekomen:
    // Ctrl+V voegt hem in." Without the test an empty label would leave a colon followed by a verb
    // with no subject. The pronoun is "hem" because it refers to "de tekst", while the messages
    // about "het dictaat" further down use "het".
    QString pillMayNotHaveArrived(const QString& pasteLabel) const override {
        if (pasteLabel.isEmpty()) return u"Tekst mogelijk niet aangekomen."_s;
        return u"Tekst mogelijk niet aangekomen: "_s + pasteLabel + u" voegt hem in."_s;
    }
    QString pillTextReadyElevated() const override { return u"Tekst klaar: het venster draait als administrator."_s; }
    QString pillCopy() const override { return u"Kopiëren"_s; }
    QString pillClose() const override { return u"Sluiten"_s; }
    QString pillRetry() const override { return u"Opnieuw proberen"_s; }
    QString pillDiscardDictation() const override { return u"Dictaat weggooien"_s; }
    // The Dutch verb "loslaten" splits around its object, so the label has to stand in the middle:
    // "Ctrl+Spatie" gives "Laat Ctrl+Spatie los om te stoppen". That is why the method takes the
    // label instead of leaving the caller to append it.
    QString pillReleaseToFinish(const QString& hotkeyLabel) const override {
        return u"Laat "_s + hotkeyLabel + u" los om te stoppen"_s;
    }
    // An empty device name falls back to the generic "de microfoon", since the named form would
    // otherwise end in a bare "van ". With "USB Mic" the result is "Geen geluid van USB Mic". No
    // full stop is added, unlike in msgNothingHeard(), which makes the same choice for a full
    // sentence.
    QString pillMicrophoneSilent(const QString& device) const override {
        return device.isEmpty() ? u"Geen geluid van de microfoon"_s : u"Geen geluid van "_s + device;
    }
    QString pillOfflineStillRecording() const override { return u"Geen internetverbinding: opname loopt door"_s; }
    // The reason closes the text and nothing is added behind it, so any closing punctuation must
    // come with the reason. msgError(), msgCouldNotCorrect() and msgSettings() follow the same
    // pattern.
    QString msgCouldNotStart(const QString& reason) const override { return u"Starten mislukt: "_s + reason; }
    QString msgError(const QString& reason) const override { return u"Fout: "_s + reason; }
    // The reason must bring its own full stop, because a new sentence follows directly after it.
    // With the text of errorNoMicrophone() the result is "Microfoon niet beschikbaar: Er is geen
    // microfoon aangesloten. Het volgende dictaat probeert het opnieuw." The leading space of the
    // second literal keeps the two sentences apart.
    QString msgMicrophoneUnavailable(const QString& reason) const override {
        return u"Microfoon niet beschikbaar: "_s + reason + u" Het volgende dictaat probeert het opnieuw."_s;
    }
    QString msgNoInternet() const override { return u"Geen internetverbinding."_s; }
    QString msgNoInternetKept() const override { return u"Geen internetverbinding. Dictaat bewaard."_s; }
    // The message comes after a full stop, so it should be a complete sentence with its own
    // capital and punctuation, for example the text of errorNoAnswer().
    QString msgDictationKept(const QString& message) const override { return u"Dictaat bewaard. "_s + message; }
    QString msgKeptPressToInsert(const QString& hotkeyLabel) const override {
        return u"Dictaat bewaard: "_s + hotkeyLabel + u" voegt het in."_s;
    }
    QString msgConnectionRestored(const QString& hotkeyLabel) const override {
        return u"Verbinding hersteld: "_s + hotkeyLabel + u" voegt het dictaat in."_s;
    }
    QString msgKeptUntilOnline() const override {
        return u"Dictaat bewaard: uitgeschreven zodra de verbinding terug is."_s;
    }
    QString msgDictationReady(const QString& hotkeyLabel) const override {
        return u"Dictaat klaar: "_s + hotkeyLabel + u" voegt het in."_s;
    }
    QString msgNoSpeech() const override { return u"Geen spraak gedetecteerd"_s; }
    // Here the full stop is part of both branches: an empty name gives "Niets gehoord van de
    // microfoon." and "USB Mic" gives "Niets gehoord van USB Mic."
    QString msgNothingHeard(const QString& device) const override {
        return device.isEmpty() ? u"Niets gehoord van de microfoon."_s : u"Niets gehoord van "_s + device + u"."_s;
    }
    QString msgMicrophoneDisconnected() const override { return u"De microfoon is losgekoppeld."_s; }
    QString msgMicrophoneDisconnectedInserted() const override { return u"Microfoon losgekoppeld. Tekst ingevoegd."_s; }
    QString msgSentToKleos() const override { return u"Naar Kleos verzonden"_s; }
    QString msgCopied() const override { return u"Gekopieerd"_s; }
    QString msgCorrected() const override { return u"Verbeterd"_s; }
    QString msgSelectWordFirst(const QString& correctLabel) const override {
        return u"Selecteer eerst het woord, druk dan op "_s + correctLabel + u"."_s;
    }
    QString msgCouldNotCorrect(const QString& reason) const override { return u"Verbeteren mislukt: "_s + reason; }
    QString msgSettings(const QString& reason) const override { return u"Instellingen: "_s + reason; }
    // This is a fragment, with a small first letter and no full stop, so that it can follow a
    // lead-in ending in a colon. Passed to msgCouldNotStart() with "Ctrl+Spatie" it reads "Starten
    // mislukt: de sneltoets Ctrl+Spatie wordt al door een ander programma gebruikt".
    // shortcutTaken() is the full-sentence counterpart.
    QString msgShortcutTaken(const QString& hotkeyLabel) const override {
        return u"de sneltoets "_s + hotkeyLabel + u" wordt al door een ander programma gebruikt"_s;
    }
    QString traySettings() const override { return u"Instellingen"_s; }
    QString versionLine(const QString& version) const override { return u"Versie %1"_s.arg(version); }
    // Both values go into a single arg() call, which fills %1 and %2 in one pass, so a percent
    // sign and digit inside the version could not be mistaken for a marker. "2.1" and "test" give
    // "Versie 2.1 · test-omgeving"; the hyphen ties the environment name to the Dutch noun and
    // must stay attached to %2.
    QString versionLineOf(const QString& version, const QString& environment) const override {
        return u"Versie %1 · %2-omgeving"_s.arg(version, environment);
    }
    QString backToSettings() const override { return u"Instellingen"_s; }
    QString cancel() const override { return u"Annuleren"_s; }
    QString signInHeading() const override { return u"Voer uw inloggegevens in"_s; }
    QString signUpHeading() const override { return u"Account aanmaken"_s; }
    QString emailHint() const override { return u"E-mail"_s; }
    QString passwordHint() const override { return u"Wachtwoord"_s; }
    QString confirmPasswordHint() const override { return u"Voer uw wachtwoord opnieuw in"_s; }
    QString showPassword() const override { return u"Wachtwoord tonen"_s; }
    QString hidePassword() const override { return u"Wachtwoord verbergen"_s; }
    // The sentence is split so that the second half, privacyLink(), can be shown as a link. This
    // half ends in a colon without a space, and the link text starts without one, so the gap
    // between them has to come from where they are shown. agreementLead() and agreementLink() are
    // split in the same way.
    QString privacyLead() const override { return u"Ik heb gelezen:"_s; }
    QString privacyLink() const override { return u"het privacybeleid"_s; }
    QString agreementLead() const override { return u"Ik heb gelezen en accepteer:"_s; }
    QString agreementLink() const override { return u"de verwerkersovereenkomst (DPA)"_s; }
    QString logIn() const override { return u"Inloggen"_s; }
    QString loggingIn() const override { return u"Bezig met inloggen…"_s; }
    QString createAccount() const override { return u"Account aanmaken"_s; }
    QString creatingAccount() const override { return u"Het account wordt aangemaakt…"_s; }
    // The trailing space is part of the text: it separates the question from the link text that
    // follows, here logInLink(). notMemberYet() and forgotPassword() end in a space for the same
    // reason, so trimming these strings would glue question and link together.
    QString alreadyMember() const override { return u"Al lid? "_s; }
    QString logInLink() const override { return u"Inloggen"_s; }
    QString notMemberYet() const override { return u"Nog geen lid? "_s; }
    QString createAnAccount() const override { return u"Account aanmaken"_s; }
    QString forgotPassword() const override { return u"Wachtwoord vergeten? "_s; }
    QString resetPasswordLink() const override { return u"Klik hier om het opnieuw in te stellen"_s; }
    // The sentence is conditional on purpose: it reads the same whether or not an account exists
    // for the address, so the screen does not disclose who is registered. Keep the "Als" clause
    // when rewording it.
    QString resetEmailSent() const override {
        return u"Als er een account voor dit adres bestaat, is er zojuist een e-mail voor het opnieuw instellen naartoe gestuurd."_s;
    }
    QString passwordEmpty() const override { return u"Het wachtwoord mag niet leeg zijn."_s; }
    QString passwordsDiffer() const override { return u"De wachtwoorden komen niet overeen."_s; }
    QString accountNotReady() const override {
        return u"Uw account is aangemaakt, maar nog niet klaar. Log zo meteen in."_s;
    }
    QString brandName() const override { return u"calverin"_s; }
    QString logOut() const override { return u"Uitloggen"_s; }
    QString correctionWindowTitle() const override { return u"orvane – verbetering"_s; }
    // The word is inserted by one arg() call, and inserted text is not scanned again, so a word
    // that itself contains "%1" appears unchanged. "Jansen" gives "Het dictaat schreef ‘Jansen’.
    // Typ de juiste spelling:".
    QString correctionSentence(const QString& word) const override {
        return u"Het dictaat schreef ‘%1’. Typ de juiste spelling:"_s.arg(word);
    }
    QString correctionDictionary() const override { return u"Woordenboek"_s; }
    QString correctionFooter() const override {
        return u"Het verbeterde woord vervangt het geselecteerde en komt in uw woordenboek: toekomstige dictaten schrijven het zo, op de computer en op mobiel."_s;
    }
    QString correctionCorrect() const override { return u"Verbeteren"_s; }
    QString correctionSaving() const override { return u"Opslaan…"_s; }
    QString correctionEmpty() const override { return u"Typ de juiste spelling van het woord."_s; }
    QString correctionFailed() const override {
        return u"Het woordenboek kon niet worden bijgewerkt. Controleer uw internetverbinding."_s;
    }
    QString languageFrench() const override { return u"Frans"_s; }
    QString languageDutch() const override { return u"Nederlands"_s; }
    QString languageGerman() const override { return u"Duits"_s; }
    QString languageEnglish() const override { return u"Engels"_s; }
    // The space bar has a Dutch name, whereas Ctrl and Shift keep the names printed on the keys.
    QString keySpace() const override { return u"Spatie"_s; }
    QString keyCtrl() const override { return u"Ctrl"_s; }
    QString keyShift() const override { return u"Shift"_s; }
    // Names both fields without saying which of them was wrong, so the message does not confirm
    // that an address is registered.
    QString accountWrongCredentials() const override { return u"E-mailadres of wachtwoord onjuist."_s; }
    QString accountDisabled() const override { return u"Dit account is uitgeschakeld."_s; }
    QString accountTooManyAttempts() const override {
        return u"Te veel pogingen. Probeer het over enkele minuten opnieuw."_s;
    }
    // The code is shown as received, between brackets, so that a user can quote it when asking for
    // help. It is not translated, and the brackets and full stop are added here.
    // accountEmailNotSent(), accountSessionExpired() and accountNotCreated() treat their code the
    // same way.
    QString accountRefused(const QString& code) const override { return u"Inloggen geweigerd ("_s + code + u")."_s; }
    QString accountEmailMissing() const override { return u"Voer uw e-mailadres in."_s; }
    QString accountEmailNotSent(const QString& code) const override {
        return u"De e-mail kon niet worden verzonden ("_s + code + u")."_s;
    }
    QString accountSignedOut() const override { return u"Log in op uw orvane-account."_s; }
    QString accountSessionExpired(const QString& code) const override {
        return u"Uw sessie is verlopen ("_s + code + u"). Log opnieuw in."_s;
    }
    QString accountOffline() const override { return u"Verbinden mislukt: controleer uw internettoegang."_s; }
    QString accountEmailInUse() const override { return u"Er bestaat al een account met dit e-mailadres."_s; }
    QString accountInvalidEmail() const override { return u"Voer een geldig e-mailadres in."_s; }
    // The minimum of 6 is written into the sentence and is not taken from a constant, so a change
    // to the password rule needs this text changed by hand.
    QString accountWeakPassword() const override { return u"Het wachtwoord moet minstens 6 tekens tellen."_s; }
    QString accountNotCreated(const QString& code) const override {
        return u"Het account kon niet worden aangemaakt ("_s + code + u")."_s;
    }
    QString accountNotConfigured() const override {
        return u"Deze versie van orvane kan de accountdienst niet bereiken: ze is gemaakt zonder de toegangssleutel van de dienst."_s;
    }
    QString backendSessionExpired() const override { return u"Sessie verlopen: log opnieuw in."_s; }
    QString backendAccountNotFound() const override { return u"orvane-account niet gevonden."_s; }
    // The + operator only joins text, so QString::number() first turns the code into decimal
    // digits: 503 gives "Serverfout (503)." errorSpeechRefused() needs no such step, because arg()
    // accepts an int directly.
    QString backendServerError(int code) const override { return u"Serverfout ("_s + QString::number(code) + u")."_s; }
    QString errorConnectionRefused() const override {
        return u"De server weigerde de verbinding. Controleer uw internetverbinding."_s;
    }
    QString errorServerNotFound() const override {
        return u"De server is niet gevonden. Controleer uw internetverbinding."_s;
    }
    QString errorNoAnswer() const override {
        return u"De server antwoordde niet op tijd. Controleer uw internetverbinding."_s;
    }
    // The text tells the user that nothing was sent. It therefore only suits a failure in the
    // certificate check, which TLS completes before any request data goes out; for a connection
    // that breaks later errorConnectionLost() is the accurate choice.
    QString errorCertificate() const override {
        return u"Het certificaat van de server kon niet worden gecontroleerd, dus is er niets verzonden. Controleer uw internetverbinding."_s;
    }
    QString errorConnectionLost() const override {
        return u"De verbinding werd onderbroken. Controleer uw internetverbinding."_s;
    }
    QString errorNetwork() const override {
        return u"De uitwisseling via het netwerk is mislukt. Controleer uw internetverbinding."_s;
    }
    QString errorCancelled() const override { return u"De bewerking is geannuleerd."_s; }
    QString errorTookTooLong() const override { return u"Dit duurde te lang. Controleer uw internetverbinding."_s; }
    QString errorServiceRefused() const override {
        return u"De dienst weigerde het verzoek. Controleer uw internetverbinding."_s;
    }
    // arg() formats the int itself, so a status of 429 gives "De spraakherkenningsdienst weigerde
    // het dictaat (429)."
    QString errorSpeechRefused(int status) const override {
        return u"De spraakherkenningsdienst weigerde het dictaat (%1)."_s.arg(status);
    }
    QString errorNoMicrophone() const override { return u"Er is geen microfoon aangesloten."_s; }
    QString errorMicrophoneUnusable() const override {
        return u"De microfoon kan niet worden gebruikt: hij is misschien losgekoppeld of in gebruik door een ander programma."_s;
    }
    QString errorClipboardBusy() const override {
        return u"Het klembord wordt door een ander programma gebruikt. Probeer het zo opnieuw."_s;
    }
    QString errorClipboardUnusable() const override { return u"Het klembord kan niet worden gebruikt."_s; }
    QString errorNoDisplay() const override {
        return u"Er is geen scherm beschikbaar om orvane te tonen (een X11-sessie is nodig)."_s;
    }
    QString errorKeysUnusable() const override {
        return u"Op dit scherm kunnen geen toetsen naar andere programma's worden gestuurd."_s;
    }
    QString errorSystemRefused() const override { return u"Het systeem weigerde de bewerking."_s; }
    QString errorKeyring() const override {
        return u"De sleutelbos van het systeem is niet bruikbaar, dus kan de aanmelding niet veilig worden bewaard."_s;
    }
    QString errorNotStarted() const override { return u"Een venster van orvane kon niet worden geopend."_s; }
    // The path lands in the middle of the sentence, which is why a marker is used instead of
    // appending it. Inserted text is not searched for markers again, so a path containing a
    // percent sign is shown as it is. The same holds for errorFileNotAllowed() and errorFile().
    QString errorDiskFull(const QString& path) const override {
        return u"De schijf is vol: %1 kon niet worden geschreven."_s.arg(path);
    }
    QString errorFileNotAllowed(const QString& path) const override {
        return u"orvane mag het bestand %1 niet gebruiken."_s.arg(path);
    }
    QString errorFile(const QString& path) const override {
        return u"Het bestand %1 kon niet worden gelezen of geschreven."_s.arg(path);
    }
    QString errorUnreadableData() const override {
        return u"Er zijn gegevens in een onverwachte vorm ontvangen of gevonden."_s;
    }
    QString errorNotNow() const override { return u"Dit is op dit moment niet mogelijk."_s; }
    QString errorUnexpected(const QString& detail) const override { return u"Onverwachte fout (%1)."_s.arg(detail); }
    // Wraps one of the fragments below into a full sentence and adds the full stop, so the problem
    // must start in lower case or with a quoted key and carry no punctuation at its end. For
    // example, configNotUtf8() gives "Het bestand config.json is onbruikbaar: het is geen
    // UTF-8-tekst."
    QString configUnusable(const QString& problem) const override {
        return u"Het bestand config.json is onbruikbaar: %1."_s.arg(problem);
    }
    QString configNotUtf8() const override { return u"het is geen UTF-8-tekst"_s; }
    // The calls are chained because both values are ints: arg(line, column) would take the column
    // as a field width, not as a second value. Each arg() fills the lowest-numbered marker left,
    // so the line goes to %1 and the column to %2; 12 and 5 give "regel 12, kolom 5". The order of
    // the calls therefore matters.
    QString configNotJson(int line, int column) const override {
        return u"het is geen geldige JSON (regel %1, kolom %2)"_s.arg(line).arg(column);
    }
    QString configNotObject() const override { return u"het bevat geen JSON-object"_s; }
    // The expected type is a phrase that fits before "zijn", such as those of configText(),
    // configTextList() and configObject() below. With the key "hotkey" and configText() the result
    // is "‘hotkey’ moet tekst zijn", which configUnusable() can then wrap. Filling both markers in
    // one call keeps a key that contains "%2" from swallowing the second value.
    QString configWrongType(const QString& key, const QString& expected) const override {
        return u"‘%1’ moet %2 zijn"_s.arg(key, expected);
    }
    QString configText() const override { return u"tekst"_s; }
    // Only "of", Dutch for "or", is translated. The words true and false are JSON literals that
    // the user has to type exactly like this.
    QString configTrueOrFalse() const override { return u"true of false"_s; }
    QString configTextList() const override { return u"een lijst van teksten"_s; }
    QString configObject() const override { return u"een object"_s; }
    QString configMissing(const QString& key) const override { return u"‘%1’ ontbreekt"_s.arg(key); }
    QString configNotAddress(const QString& key) const override { return u"‘%1’ is geen geldig adres"_s.arg(key); }
    QString configUnknownShortcutKey(const QString& key) const override {
        return u"een sneltoets noemt een onbekende toets, ‘%1’"_s.arg(key);
    }
    // The quoted word environment is the key as it appears in the configuration file, so it stays
    // untranslated; only the offending value is inserted.
    QString configUnknownEnvironment(const QString& name) const override {
        return u"‘environment’ noemt geen bekende omgeving, ‘%1’"_s.arg(name);
    }
    QString configPreviousKept() const override { return u"De vorige instellingen blijven van kracht."_s; }
    QString configShownDefaults() const override {
        return u"Tot het bestand is verbeterd, tonen de regels hieronder de standaardwaarden en houdt het dicteren zijn vorige instellingen."_s;
    }
    // Unlike in configUnusable(), the problem follows a full stop here, so it has to be a complete
    // sentence. The result of configUnusable() fits: "Uw keuze is bewaard, maar werkt pas als het
    // bestand is verbeterd. Het bestand config.json is onbruikbaar: …"
    QString configChoiceWaits(const QString& problem) const override {
        return u"Uw keuze is bewaard, maar werkt pas als het bestand is verbeterd. %1"_s.arg(problem);
    }

    // --- Settings view ---
    QString settingsVersionAvailable(const QString& version) const override {
        return u"Versie %1 is beschikbaar"_s.arg(version);
    }
    QString settingsDownload() const override { return u"Downloaden"_s; }
    QString settingsRecordings() const override { return u"Opnames"_s; }
    QString settingsTranscriptionHeader() const override { return u"Transcriptie-instellingen"_s; }
    QString settingsLoading() const override { return u"Laden…"_s; }
    QString settingsPreferencesUnavailable() const override {
        return u"De accountinstellingen zijn niet beschikbaar. Controleer uw internetverbinding."_s;
    }
    QString settingsAmountFormat() const override { return u"Notatie van bedragen"_s; }
    QString settingsDateFormat() const override { return u"Datumnotatie"_s; }
    QString settingsGender() const override { return u"Geslacht voor de congruentie"_s; }
    QString settingsClosingFormula() const override { return u"Beleefdheidsformule"_s; }
    QString settingsDictionaries() const override { return u"Woordenboeken"_s; }
    QString settingsAutomaticDeletion() const override { return u"Automatisch verwijderen"_s; }
    QString settingsNotSet() const override { return u"Niet ingesteld"_s; }
    QString settingsNone() const override { return u"Geen"_s; }
    QString genderFemale() const override { return u"Vrouwelijk"_s; }
    QString genderMale() const override { return u"Mannelijk"_s; }
    QString genderUnspecified() const override { return u"Niet opgegeven"_s; }
    // The period labels are complete phrases with the number written in, because Dutch changes the
    // noun between singular and plural: "1 week" but "2 weken". A new period needs its own text
    // instead of a number put into an existing one.
    QString periodDay() const override { return u"Na 1 dag"_s; }
    QString periodWeek() const override { return u"Na 1 week"_s; }
    QString periodTwoWeeks() const override { return u"Na 2 weken"_s; }
    QString periodMonth() const override { return u"Na 1 maand"_s; }
    QString settingsAccountFooter() const override {
        return u"Deze instellingen horen bij uw account: ze gelden ook voor de mobiele app en de webapp. Automatisch verwijderen geldt voor al uw opnames, tekst en audio."_s;
    }
    QString settingsKleosHeader() const override { return u"Kleos"_s; }
    QString settingsKleosFooter() const override {
        return u"Inloggegevens voor spraakopdrachten die met ‘Kleos’ beginnen."_s;
    }
    QString settingsComputerHeader() const override { return u"Deze computer"_s; }
    QString settingsAppLanguage() const override { return u"Taal van de app"_s; }
    // Forms a pair with settingsSameAsTheSystem(), as settingsWindowsMicrophone() does with
    // settingsTheSystemMicrophone(). Both members of a pair are compiled in on any platform, and
    // the caller picks the one that fits.
    QString settingsSameAsWindows() const override { return u"Zoals Windows"_s; }
    QString settingsSameAsTheSystem() const override { return u"Zoals het systeem"_s; }
    QString settingsShortcut() const override { return u"Sneltoets"_s; }
    QString settingsPasteLast() const override { return u"Laatste dictaat opnieuw invoegen"_s; }
    QString settingsCorrectWord() const override { return u"Een woord verbeteren"_s; }
    QString settingsMicrophone() const override { return u"Microfoon"_s; }
    QString settingsWindowsMicrophone() const override { return u"Standaard van Windows"_s; }
    QString settingsTheSystemMicrophone() const override { return u"Standaard van het systeem"_s; }
    QString settingsReadySound() const override { return u"Geluid als de microfoon luistert"_s; }
    QString settingsYes() const override { return u"Ja"_s; }
    QString settingsNo() const override { return u"Nee"_s; }
    QString settingsNoSoundOutput() const override { return u"Geen geluidsuitvoer"_s; }
    QString settingsDictationLanguage() const override { return u"Dicteertaal"_s; }
    QString settingsAutomatic() const override { return u"Automatisch"_s; }
    QString settingsTextInsertion() const override { return u"Tekst invoegen"_s; }
    QString insertPaste() const override { return u"Plakken"_s; }
    QString insertType() const override { return u"Gesimuleerd typen"_s; }
    QString settingsDictationMode() const override { return u"Dicteermodus"_s; }
    QString dictationModeToggle() const override { return u"Starten en stoppen"_s; }
    QString dictationModeHold() const override { return u"Ingedrukt houden"_s; }
    QString dictationModeBoth() const override { return u"Tikken of houden"_s; }
    // Quotes the labels returned by settingsPasteLast() and settingsCorrectWord() word for word,
    // so that users can find those rows. When either label changes, this text has to change with
    // it.
    QString settingsComputerFooter() const override {
        return u"‘Laatste dictaat opnieuw invoegen’ schrijft uw laatste tekst opnieuw waar de cursor staat. ‘Een woord verbeteren’: selecteer een verkeerd gespeld woord, druk op de sneltoets en typ de juiste spelling; die vervangt het woord en komt in uw woordenboek. De microfoon luistert als de balkjes van de indicator rood worden; het geluid geeft het ook aan. Gesimuleerd typen is bedoeld voor programma's en externe bureaubladen die plakken weigeren."_s;
    }
    QString settingsLoggedInAs() const override { return u"U bent aangemeld als:"_s; }
    QString settingsNotSaved() const override {
        return u"Deze instelling kon niet worden opgeslagen. Controleer uw internetverbinding."_s;
    }
    // The reason closes the text and no full stop is added, so a complete sentence such as the
    // result of errorDiskFull() fits here.
    QString settingsNotWritten(const QString& reason) const override {
        return u"Deze instelling kon op deze computer niet worden opgeslagen: %1"_s.arg(reason);
    }
    QString settingsDictionariesUnavailable() const override {
        return u"De woordenboeken zijn niet beschikbaar. Controleer uw internetverbinding."_s;
    }
    QString settingsPromptHotkey() const override { return u"Druk op de sneltoets die het dictaat start en stopt."_s; }
    QString settingsPromptPasteLast() const override {
        return u"Druk op de sneltoets die het laatste dictaat opnieuw invoegt."_s;
    }
    QString settingsPromptCorrect() const override {
        return u"Druk op de sneltoets die het geselecteerde woord verbetert."_s;
    }
    // The quoted phrases are the words a user has to speak, given in the language in which they
    // are dictated. That is why the French, German and English ones are not translated, and why
    // they must stay in step with what the dictation actually recognises.
    QString settingsFormulaExplanation() const override {
        return u"Deze tekst wordt ongewijzigd geschreven, regeleinden inbegrepen, wanneer u ‘beleefdheidsformule’ dicteert (in het Frans ‘formule de politesse’, in het Duits ‘Grußformel’, in het Engels ‘closing formula’). Eén formule per dicteertaal; laat leeg wat u niet nodig hebt."_s;
    }
    QString settingsNoFormula() const override { return u"Geen formule"_s; }
    // Tells the user that both commas and line breaks separate terms. The splitting is not done
    // here, so the text has to follow whatever rule the code reading the list applies.
    QString settingsDictionariesExplanation() const override {
        return u"Eigennamen en termen die het dictaat precies zo moet schrijven, gescheiden door komma's of regeleinden. Deze woordenboeken horen bij uw account: de mobiele app en de webapp gebruiken ze ook."_s;
    }
    QString settingsNoTerms() const override { return u"Geen termen"_s; }

    // --- Shortcut dialog ---
    QString shortcutTitle() const override { return u"Sneltoets"_s; }
    QString shortcutSave() const override { return u"Opslaan"_s; }
    // Spells out the accepted combinations: Ctrl, Alt or Windows with a letter or the space bar,
    // or one of F1 to F12. The check itself lies elsewhere, so a change to the accepted keys must
    // be repeated here and in shortcutUnusableOnTheSystem(), which differs only in naming the
    // system instead of Windows in its last clause.
    QString shortcutUnusableOnWindows() const override {
        return u"Gebruik Ctrl, Alt of Windows met een letter of de spatiebalk, of een toets van F1 tot F12. Niet Alt+Shift alleen: Windows wisselt daarmee van toetsenbord."_s;
    }
    QString shortcutUnusableOnTheSystem() const override {
        return u"Gebruik Ctrl, Alt of Windows met een letter of de spatiebalk, of een toets van F1 tot F12. Niet Alt+Shift alleen: het systeem wisselt daarmee van toetsenbord."_s;
    }
    QString shortcutTaken(const QString& label) const override {
        return u"%1 wordt al door een ander programma gebruikt."_s.arg(label);
    }
    // Tells the user which of the program's own shortcuts already holds the chosen combination.
    // "Ctrl+M" with ShortcutUse::pasteLast gives "Ctrl+M is al de sneltoets die het laatste
    // dictaat opnieuw invoegt." The switch has no default, so compilers that check enum switches
    // can warn when a new use is added without a text.
    QString shortcutOwn(const QString& label, ShortcutUse use) const override {
        switch (use) {
        case ShortcutUse::dictation: return u"%1 is al de sneltoets die het dictaat start en stopt."_s.arg(label);
        case ShortcutUse::pasteLast:
            return u"%1 is al de sneltoets die het laatste dictaat opnieuw invoegt."_s.arg(label);
        // Leaves the switch for the return below it. Keeping that return outside means the
        // function yields a text on every path, even for a value that matches none of the cases.
        case ShortcutUse::correct: break;
        }
        return u"%1 is al de sneltoets die een woord verbetert."_s.arg(label);
    }

    // --- Texts by language page ---
    QString textsDone() const override { return u"Gereed"_s; }

    // --- Kleos page ---
    QString kleosTitle() const override { return u"Kleos-gegevens"_s; }
    QString kleosUnavailable() const override {
        return u"De Kleos-gegevens zijn niet beschikbaar. Controleer uw internetverbinding."_s;
    }
    QString kleosApiHeader() const override { return u"Kleos-API"_s; }
    QString kleosClientId() const override { return u"Client-ID"_s; }
    QString kleosClientSecret() const override { return u"Clientgeheim"_s; }
    QString kleosUnchanged() const override { return u"Ongewijzigd"_s; }
    QString kleosApiFooter() const override {
        return u"Verplicht. Uitgereikt door Wolters Kluwer. Nodig om een document te klasseren en het dossier van een prestatie te vinden."_s;
    }
    QString kleosAccountHeader() const override { return u"Kleos-account (prestaties)"_s; }
    QString kleosCountry() const override { return u"Land"_s; }
    QString kleosLawFirm() const override { return u"Kantoor"_s; }
    QString kleosUserName() const override { return u"Gebruiker"_s; }
    QString kleosPassword() const override { return u"Wachtwoord"_s; }
    QString kleosAccountFooter() const override {
        return u"Alleen nodig om prestaties te registreren: Orvane meldt zich namens u aan bij Kleos. Laat leeg als u alleen documenten klasseert."_s;
    }
    QString kleosYouHeader() const override { return u"U in Kleos"_s; }
    QString kleosMember() const override { return u"Lid"_s; }
    QString kleosNotChosen() const override { return u"Niet gekozen"_s; }
    QString kleosAvailableAfterSaving() const override { return u"Beschikbaar na opslaan"_s; }
    QString kleosYouFooter() const override {
        return u"De API-sleutel geldt voor het hele kantoor: zeg wie u bent in Kleos. Uw prestaties worden op uw naam geregistreerd en uw brieven ermee ondertekend, tenzij u een andere verantwoordelijke dicteert."_s;
    }
    QString kleosCommandHeader() const override { return u"Taal van de opdrachten"_s; }
    QString kleosLanguage() const override { return u"Taal"_s; }
    QString kleosAppLanguage() const override { return u"Taal van de app"_s; }
    // The 45-second limit is written out here and again in kleosDictationFooter(), and the two
    // must agree. Together they cover all lengths: a dictation of exactly 45 seconds falls under
    // this text and uses the command language, while one of 46 seconds falls under the other and
    // has its language detected.
    QString kleosCommandFooter() const override {
        return u"Dictaten van 45 seconden of minder worden in deze taal getranscribeerd, in een à twee seconden."_s;
    }
    QString kleosDictationHeader() const override { return u"Dicteertalen"_s; }
    // The last sentence covers the empty selection: with no language ticked there is no
    // restriction, so it means every language and not none.
    QString kleosDictationFooter() const override {
        return u"Boven 45 seconden wordt de taal herkend tussen de aangevinkte. Een dictaat in een taal die niet is aangevinkt, zou slecht worden getranscribeerd. Geen aangevinkt: elke taal wordt herkend."_s;
    }
    QString kleosEmailsHeader() const override { return u"Bevestigingsmails"_s; }
    QString kleosRemove() const override { return u"Verwijderen"_s; }
    QString kleosAdd() const override { return u"Toevoegen"_s; }
    QString kleosEmailsFooter() const override {
        return u"Elke Kleos-spraakopdracht stuurt een bevestiging, of een uitleg als ze mislukt, naar deze adressen."_s;
    }
    QString kleosActivationHeader() const override { return u"Activering"_s; }
    QString kleosVoiceCommands() const override { return u"Kleos-spraakopdrachten"_s; }
    QString kleosActivationFooter() const override {
        return u"Uitgeschakeld worden dictaten die met „Kleos” beginnen gewoon geschreven en wordt niets naar Kleos gestuurd."_s;
    }
    QString kleosCheckAndSave() const override { return u"Controleren en opslaan"_s; }
    QString kleosChecking() const override { return u"Controle bij Kleos…"_s; }
    // Confirms that both time entries and documents can be used. kleosSavedApiOnly() is its
    // counterpart for when only the API details were given: it promises documents alone and asks
    // for the Kleos account, which kleosAccountFooter() describes as needed for time entries only.
    QString kleosSavedComplete() const override {
        return u"Gegevens gecontroleerd. Prestaties en documenten zijn klaar."_s;
    }
    QString kleosSavedApiOnly() const override {
        return u"API-gegevens gecontroleerd. Documenten zijn klaar; voeg uw Kleos-account toe om prestaties te registreren."_s;
    }
    QString kleosSaveFailed() const override { return u"Opslaan mislukt. Controleer uw internetverbinding."_s; }
    QString kleosNewAddressTitle() const override { return u"Typ het nieuwe e-mailadres"_s; }
    QString kleosOk() const override { return u"OK"_s; }

    // --- Recordings ---
    QString recordingsTitle() const override { return u"Opnames"_s; }
    QString recordingsRefresh() const override { return u"Vernieuwen"_s; }
    QString recordingsUnavailable() const override {
        return u"De lijst is niet beschikbaar. Controleer uw internetverbinding."_s;
    }
    QString recordingsEmpty() const override { return u"Geen opnames."_s; }
    QString recordingsCopy() const override { return u"Kopiëren"_s; }
    QString recordingsMoreActions() const override { return u"Meer acties"_s; }
    QString recordingsRename() const override { return u"Naam wijzigen"_s; }
    QString recordingsDelete() const override { return u"Verwijderen"_s; }
    QString recordingsNoText() const override { return u"Deze opname heeft geen tekst."_s; }
    QString recordingsTextUnreadable() const override {
        return u"De tekst kon niet worden gelezen. Controleer uw internetverbinding."_s;
    }
    QString recordingsRenameTitle() const override { return u"Naam van de opname wijzigen"_s; }
    QString recordingsRenameFailed() const override {
        return u"De naam van de opname kon niet worden gewijzigd. Controleer uw internetverbinding."_s;
    }
    QString recordingsDeleteTitle() const override { return u"Deze opname verwijderen?"_s; }
    // The recording's name is joined with +, so any percent signs in it have no special meaning.
    // The quotation marks are added here: "Zitting" gives "‘Zitting’ wordt definitief verwijderd,
    // …". The text announces a permanent deletion of text and audio, so it belongs before the
    // action, as the question in recordingsDeleteTitle() does.
    QString recordingsDeleteText(const QString& name) const override {
        return u"‘"_s + name +
               u"’ wordt definitief verwijderd, met de tekst en de audio, hier en in de mobiele app en de web-app."_s;
    }
    QString recordingsDeleteFailed() const override {
        return u"De opname kon niet volledig worden verwijderd. Controleer uw internetverbinding en probeer het opnieuw."_s;
    }
    QString recordingLoadingAudio() const override { return u"Audio laden…"_s; }
    QString recordingAudioUnavailable() const override { return u"De audio van deze opname is niet beschikbaar."_s; }
    QString recordingPlay() const override { return u"Afspelen"_s; }
    QString recordingPause() const override { return u"Pauzeren"_s; }
    QString recordingPosition() const override { return u"Afspeelpositie"_s; }
    QString recordingTranscription() const override { return u"Transcriptie"_s; }
    QString recordingCopyText() const override { return u"Tekst kopiëren"_s; }
    QString recordingsUntitled() const override { return u"Zonder titel"_s; }
};

// Gives access to the Dutch texts through the base type. The caller does not own the object and
// must not delete it; the reference can be kept, since it points to the same object on each call.
const AppLocalizations& appLocalizationsNl() {
    // Built on the first call and reused afterwards; since C++11 that first construction is safe
    // even when several threads arrive at once. It lives until the program exits, so destructors
    // of other static objects should not count on it still being there. Should the base class gain
    // a pure virtual getter that is not overridden above, this line stops compiling, which shows
    // that a Dutch text is still to be added.
    static const AppLocalizationsNl texts;
    return texts;
}

}  // namespace orvane
