#pragma once

#include <QString>

namespace orvane {

// What one of the program's global shortcuts does; names it in the texts.
enum class ShortcutUse {
    dictation,
    pasteLast,
    correct
};

// The texts of the user interface in one language. One subclass per language
// (app_localizations_<code>.cpp); each overrides every text, so a text added here without
// its four translations does not compile.
//
// To add a text: declare it here as a pure virtual function (a function with parameters
// when the text embeds values), then define it in the four language units.
class AppLocalizations {
public:
    // The code is taken by value and moved into the member, so a temporary from a subclass is not
    // copied. It must be given here, as there is no setter and no default constructor.
    explicit AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}
    // Virtual, so that deleting an implementation through a pointer to this base also runs the
    // subclass's destructor.
    virtual ~AppLocalizations() = default;
    // Declaring the copy operations as deleted also suppresses the implicit moves, for subclasses
    // too. A set of texts can therefore only be shared by reference or pointer, and two references
    // to one language can refer to the same object.
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // "de", "en", "fr" or "nl".
    const QString& localeName() const { return m_localeName; }

    // --- Pill ---
    virtual QString pillAccount() const = 0;
    virtual QString pillLogIn() const = 0;
    virtual QString pillQuit() const = 0;
    virtual QString pillCancelDictation() const = 0;
    virtual QString pillFinishAndInsert() const = 0;
    virtual QString pillProcessing() const = 0;
    // Read by a screen reader as the pill's state.
    virtual QString pillStarting() const = 0;
    virtual QString pillListening() const = 0;
    virtual QString pillInserted() const = 0;
    virtual QString pillTextReadyPlaceCursor(const QString& pasteLabel) const = 0;
    virtual QString pillTextReadyNoField() const = 0;
    // The text was put into a field that can be read, and did not show there: "" for
    // `pasteLabel` while the paste-last shortcut is not registered.
    virtual QString pillMayNotHaveArrived(const QString& pasteLabel) const = 0;
    // The window in front runs as administrator and takes no keys from this program.
    virtual QString pillTextReadyElevated() const = 0;
    virtual QString pillCopy() const = 0;
    virtual QString pillClose() const = 0;
    virtual QString pillRetry() const = 0;
    virtual QString pillDiscardDictation() const = 0;
    // While a dictation records: how to end one that the shortcut holds, and a microphone
    // that gives only digital silence (`device` is its name, possibly empty).
    virtual QString pillReleaseToFinish(const QString& hotkeyLabel) const = 0;
    virtual QString pillMicrophoneSilent(const QString& device) const = 0;
    // The connection went away while recording: the audio goes on being recorded.
    virtual QString pillOfflineStillRecording() const = 0;

    // --- Status messages of the pill ---
    virtual QString msgCouldNotStart(const QString& reason) const = 0;
    virtual QString msgError(const QString& reason) const = 0;
    virtual QString msgMicrophoneUnavailable(const QString& reason) const = 0;
    virtual QString msgNoInternet() const = 0;
    virtual QString msgNoInternetKept() const = 0;
    virtual QString msgDictationKept(const QString& message) const = 0;
    virtual QString msgKeptPressToInsert(const QString& hotkeyLabel) const = 0;
    virtual QString msgConnectionRestored(const QString& hotkeyLabel) const = 0;
    // A dictation ended without a connection: kept, and transcribed once it returns.
    virtual QString msgKeptUntilOnline() const = 0;
    // A kept dictation transcribed in the background: its text waits for the shortcut.
    virtual QString msgDictationReady(const QString& hotkeyLabel) const = 0;
    virtual QString msgNoSpeech() const = 0;
    // A dictation whose audio stayed digital silence (`device` possibly empty).
    virtual QString msgNothingHeard(const QString& device) const = 0;
    // The microphone went away while recording: nothing recorded, or the text inserted.
    virtual QString msgMicrophoneDisconnected() const = 0;
    virtual QString msgMicrophoneDisconnectedInserted() const = 0;
    virtual QString msgSentToKleos() const = 0;
    virtual QString msgCopied() const = 0;
    virtual QString msgCorrected() const = 0;
    virtual QString msgSelectWordFirst(const QString& correctLabel) const = 0;
    virtual QString msgCouldNotCorrect(const QString& reason) const = 0;
    virtual QString msgSettings(const QString& reason) const = 0;
    virtual QString msgShortcutTaken(const QString& hotkeyLabel) const = 0;

    // --- Tray menu (its "Quit" item is pillQuit) ---
    virtual QString traySettings() const = 0;

    // --- The settings process's shell ---
    // The version line; `environment` is the name of a non-production environment.
    virtual QString versionLine(const QString& version) const = 0;
    // Both parameters are strings, so swapping them compiles and merely shows the wrong line: the
    // version comes first, the environment second.
    virtual QString versionLineOf(const QString& version, const QString& environment) const = 0;
    // The back button of a page opened from the settings view.
    virtual QString backToSettings() const = 0;
    virtual QString cancel() const = 0;

    // --- Sign-in view ---
    virtual QString signInHeading() const = 0;
    // This heading, the button text createAccount and the link text createAnAccount are the same
    // words in German. They stay separate functions so that another language can word a heading, a
    // button and a link differently.
    virtual QString signUpHeading() const = 0;
    virtual QString emailHint() const = 0;
    virtual QString passwordHint() const = 0;
    virtual QString confirmPasswordHint() const = 0;
    virtual QString showPassword() const = 0;
    virtual QString hidePassword() const = 0;
    // Lead and link form one sentence shown in two pieces, here and in the agreement pair below. A
    // translation has to make the link's grammar fit its lead, so the two are changed together.
    virtual QString privacyLead() const = 0;
    virtual QString privacyLink() const = 0;
    virtual QString agreementLead() const = 0;
    virtual QString agreementLink() const = 0;
    virtual QString logIn() const = 0;
    virtual QString loggingIn() const = 0;
    virtual QString createAccount() const = 0;
    virtual QString creatingAccount() const = 0;
    // The question that goes with logInLink, as notMemberYet goes with createAnAccount and
    // forgotPassword with resetPasswordLink. The German questions end in a space, which separates
    // them from the link that follows.
    virtual QString alreadyMember() const = 0;
    virtual QString logInLink() const = 0;
    virtual QString notMemberYet() const = 0;
    virtual QString createAnAccount() const = 0;
    virtual QString forgotPassword() const = 0;
    virtual QString resetPasswordLink() const = 0;
    virtual QString resetEmailSent() const = 0;
    virtual QString passwordEmpty() const = 0;
    virtual QString passwordsDiffer() const = 0;
    virtual QString accountNotReady() const = 0;
    virtual QString brandName() const = 0;
    // --- Signed-in view ---
    virtual QString logOut() const = 0;

    // --- The correction window ---
    virtual QString correctionWindowTitle() const = 0;
    // `word` is inserted unchanged; the quotation marks around it belong to the translation, since
    // their shape depends on the language.
    virtual QString correctionSentence(const QString& word) const = 0;
    virtual QString correctionDictionary() const = 0;
    virtual QString correctionFooter() const = 0;
    virtual QString correctionCorrect() const = 0;
    virtual QString correctionSaving() const = 0;
    virtual QString correctionEmpty() const = 0;
    virtual QString correctionFailed() const = 0;
    // The dictation languages, named in the interface language.
    virtual QString languageFrench() const = 0;
    // These names follow the interface language, not the language they denote: with the German
    // texts, Dutch is "Niederländisch" and not "Nederlands".
    virtual QString languageDutch() const = 0;
    virtual QString languageGerman() const = 0;
    virtual QString languageEnglish() const = 0;

    // --- Key names in shortcut labels; other keys are shown as written ---
    virtual QString keySpace() const = 0;
    // Key names differ between keyboards as well as languages: Ctrl is "Strg" on a German one.
    // Texts that mention keys in running prose, such as shortcutUnusable, do not call these
    // functions in German and have to use the same names by hand.
    virtual QString keyCtrl() const = 0;
    virtual QString keyShift() const = 0;

    // --- Account errors (errorText); `code` is the server code, empty when none ---
    virtual QString accountWrongCredentials() const = 0;
    virtual QString accountDisabled() const = 0;
    virtual QString accountTooManyAttempts() const = 0;
    // `code` is shown to the user in the message, which lets an unusual refusal be told apart
    // without a text of its own.
    virtual QString accountRefused(const QString& code) const = 0;
    virtual QString accountEmailMissing() const = 0;
    virtual QString accountEmailNotSent(const QString& code) const = 0;
    virtual QString accountSignedOut() const = 0;
    virtual QString accountSessionExpired(const QString& code) const = 0;
    virtual QString accountOffline() const = 0;
    virtual QString accountEmailInUse() const = 0;
    virtual QString accountInvalidEmail() const = 0;
    virtual QString accountWeakPassword() const = 0;
    virtual QString accountNotCreated(const QString& code) const = 0;
    virtual QString accountNotConfigured() const = 0;

    // --- Backend errors (errorText) ---
    virtual QString backendSessionExpired() const = 0;       // 401
    virtual QString backendAccountNotFound() const = 0;      // 404
    // The status is passed as a number, so the implementation has to convert it to digits itself;
    // the German one turns 503 into "Serverfehler (503)."
    virtual QString backendServerError(int code) const = 0;  // any other status

    // --- Other failures (errorText): network, system, files, config.json ---
    // Network trouble ends with the advice to check the connection.
    virtual QString errorConnectionRefused() const = 0;
    virtual QString errorServerNotFound() const = 0;
    virtual QString errorNoAnswer() const = 0;  // a connection or answer that timed out
    virtual QString errorCertificate() const = 0;
    virtual QString errorConnectionLost() const = 0;
    virtual QString errorNetwork() const = 0;
    virtual QString errorCancelled() const = 0;
    virtual QString errorTookTooLong() const = 0;
    virtual QString errorServiceRefused() const = 0;
    virtual QString errorSpeechRefused(int status) const = 0;
    virtual QString errorNoMicrophone() const = 0;
    virtual QString errorMicrophoneUnusable() const = 0;
    virtual QString errorClipboardBusy() const = 0;
    virtual QString errorClipboardUnusable() const = 0;
    virtual QString errorNoDisplay() const = 0;
    virtual QString errorKeysUnusable() const = 0;
    virtual QString errorSystemRefused() const = 0;
    virtual QString errorKeyring() const = 0;
    virtual QString errorNotStarted() const = 0;
    virtual QString errorDiskFull(const QString& path) const = 0;
    virtual QString errorFileNotAllowed(const QString& path) const = 0;
    virtual QString errorFile(const QString& path) const = 0;
    virtual QString errorUnreadableData() const = 0;
    virtual QString errorNotNow() const = 0;
    virtual QString errorUnexpected(const QString& detail) const = 0;
    // config.json: configUnusable(<one of the problems below>).
    virtual QString configUnusable(const QString& problem) const = 0;
    virtual QString configNotUtf8() const = 0;
    virtual QString configNotJson(int line, int column) const = 0;
    virtual QString configNotObject() const = 0;
    // `expected` is one of configText, configTrueOrFalse, configTextList, configObject.
    virtual QString configWrongType(const QString& key, const QString& expected) const = 0;
    virtual QString configText() const = 0;
    virtual QString configTrueOrFalse() const = 0;
    virtual QString configTextList() const = 0;
    virtual QString configObject() const = 0;
    virtual QString configMissing(const QString& key) const = 0;
    virtual QString configNotAddress(const QString& key) const = 0;
    virtual QString configUnknownShortcutKey(const QString& key) const = 0;
    virtual QString configUnknownEnvironment(const QString& name) const = 0;
    // After a config.json problem in the pill, and below one in the settings window.
    virtual QString configPreviousKept() const = 0;
    virtual QString configShownDefaults() const = 0;
    // A choice written to a config.json that still cannot be used as a whole.
    virtual QString configChoiceWaits(const QString& problem) const = 0;

    // --- Settings view ---
    virtual QString settingsVersionAvailable(const QString& version) const = 0;
    virtual QString settingsDownload() const = 0;
    virtual QString settingsRecordings() const = 0;
    virtual QString settingsTranscriptionHeader() const = 0;
    virtual QString settingsLoading() const = 0;
    virtual QString settingsPreferencesUnavailable() const = 0;
    virtual QString settingsAmountFormat() const = 0;
    virtual QString settingsDateFormat() const = 0;
    virtual QString settingsGender() const = 0;
    virtual QString settingsClosingFormula() const = 0;
    virtual QString settingsDictionaries() const = 0;
    virtual QString settingsAutomaticDeletion() const = 0;
    virtual QString settingsNotSet() const = 0;
    virtual QString settingsNone() const = 0;
    virtual QString genderFemale() const = 0;
    virtual QString genderMale() const = 0;
    virtual QString genderUnspecified() const = 0;
    virtual QString periodDay() const = 0;
    virtual QString periodWeek() const = 0;
    virtual QString periodTwoWeeks() const = 0;
    virtual QString periodMonth() const = 0;
    virtual QString settingsAccountFooter() const = 0;
    virtual QString settingsKleosHeader() const = 0;
    virtual QString settingsKleosFooter() const = 0;
    virtual QString settingsComputerHeader() const = 0;
    virtual QString settingsAppLanguage() const = 0;
    // The choices that name the operating system: "Windows" on Windows, the system in general
    // elsewhere (systemIsWindows).
    QString settingsSameAsSystem() const;
    QString settingsSystemMicrophone() const;
    virtual QString settingsSameAsWindows() const = 0;
    virtual QString settingsSameAsTheSystem() const = 0;
    virtual QString settingsWindowsMicrophone() const = 0;
    virtual QString settingsTheSystemMicrophone() const = 0;
    virtual QString settingsShortcut() const = 0;
    virtual QString settingsPasteLast() const = 0;
    virtual QString settingsCorrectWord() const = 0;
    virtual QString settingsMicrophone() const = 0;
    virtual QString settingsReadySound() const = 0;
    virtual QString settingsYes() const = 0;
    virtual QString settingsNo() const = 0;
    virtual QString settingsNoSoundOutput() const = 0;
    virtual QString settingsDictationLanguage() const = 0;
    virtual QString settingsAutomatic() const = 0;
    virtual QString settingsTextInsertion() const = 0;
    virtual QString insertPaste() const = 0;
    virtual QString insertType() const = 0;
    // How the dictation shortcut is used, and its three choices.
    virtual QString settingsDictationMode() const = 0;
    virtual QString dictationModeToggle() const = 0;
    virtual QString dictationModeHold() const = 0;
    virtual QString dictationModeBoth() const = 0;
    virtual QString settingsComputerFooter() const = 0;
    virtual QString settingsLoggedInAs() const = 0;
    virtual QString settingsNotSaved() const = 0;
    virtual QString settingsNotWritten(const QString& reason) const = 0;
    virtual QString settingsDictionariesUnavailable() const = 0;
    virtual QString settingsPromptHotkey() const = 0;
    virtual QString settingsPromptPasteLast() const = 0;
    virtual QString settingsPromptCorrect() const = 0;
    virtual QString settingsFormulaExplanation() const = 0;
    virtual QString settingsNoFormula() const = 0;
    virtual QString settingsDictionariesExplanation() const = 0;
    virtual QString settingsNoTerms() const = 0;

    // --- Shortcut dialog ---
    virtual QString shortcutTitle() const = 0;
    virtual QString shortcutSave() const = 0;
    // Names the system that switches keyboards with Alt+Shift (systemIsWindows).
    QString shortcutUnusable() const;
    virtual QString shortcutUnusableOnWindows() const = 0;
    virtual QString shortcutUnusableOnTheSystem() const = 0;
    virtual QString shortcutTaken(const QString& label) const = 0;
    // The combination is already one of this program's other shortcuts.
    virtual QString shortcutOwn(const QString& label, ShortcutUse use) const = 0;

    // --- Texts by language page ---
    virtual QString textsDone() const = 0;

    // --- Kleos page ---
    virtual QString kleosTitle() const = 0;
    virtual QString kleosUnavailable() const = 0;
    virtual QString kleosApiHeader() const = 0;
    virtual QString kleosClientId() const = 0;
    virtual QString kleosClientSecret() const = 0;
    virtual QString kleosUnchanged() const = 0;
    virtual QString kleosApiFooter() const = 0;
    virtual QString kleosAccountHeader() const = 0;
    virtual QString kleosCountry() const = 0;
    virtual QString kleosLawFirm() const = 0;
    virtual QString kleosUserName() const = 0;
    virtual QString kleosPassword() const = 0;
    virtual QString kleosAccountFooter() const = 0;
    virtual QString kleosYouHeader() const = 0;
    virtual QString kleosMember() const = 0;
    virtual QString kleosNotChosen() const = 0;
    virtual QString kleosAvailableAfterSaving() const = 0;
    virtual QString kleosYouFooter() const = 0;
    virtual QString kleosCommandHeader() const = 0;
    virtual QString kleosLanguage() const = 0;
    virtual QString kleosAppLanguage() const = 0;
    virtual QString kleosCommandFooter() const = 0;
    virtual QString kleosDictationHeader() const = 0;
    virtual QString kleosDictationFooter() const = 0;
    virtual QString kleosEmailsHeader() const = 0;
    virtual QString kleosRemove() const = 0;
    virtual QString kleosAdd() const = 0;
    virtual QString kleosEmailsFooter() const = 0;
    virtual QString kleosActivationHeader() const = 0;
    virtual QString kleosVoiceCommands() const = 0;
    virtual QString kleosActivationFooter() const = 0;
    virtual QString kleosCheckAndSave() const = 0;
    virtual QString kleosChecking() const = 0;
    virtual QString kleosSavedComplete() const = 0;
    // The partial success: the API credentials were accepted, but the account needed for time
    // entries is still to be added. kleosSavedComplete covers both.
    virtual QString kleosSavedApiOnly() const = 0;
    virtual QString kleosSaveFailed() const = 0;
    virtual QString kleosNewAddressTitle() const = 0;
    virtual QString kleosOk() const = 0;

    // --- Recordings ---
    virtual QString recordingsTitle() const = 0;
    virtual QString recordingsRefresh() const = 0;
    virtual QString recordingsUnavailable() const = 0;
    virtual QString recordingsEmpty() const = 0;
    virtual QString recordingsCopy() const = 0;
    virtual QString recordingsMoreActions() const = 0;
    virtual QString recordingsRename() const = 0;
    virtual QString recordingsDelete() const = 0;
    virtual QString recordingsNoText() const = 0;
    virtual QString recordingsTextUnreadable() const = 0;
    virtual QString recordingsRenameTitle() const = 0;
    virtual QString recordingsRenameFailed() const = 0;
    virtual QString recordingsDeleteTitle() const = 0;
    virtual QString recordingsDeleteText(const QString& name) const = 0;
    virtual QString recordingsDeleteFailed() const = 0;
    virtual QString recordingLoadingAudio() const = 0;
    virtual QString recordingAudioUnavailable() const = 0;
    virtual QString recordingPlay() const = 0;
    virtual QString recordingPause() const = 0;
    // The name assistive technology gives the player's slider.
    virtual QString recordingPosition() const = 0;
    virtual QString recordingTranscription() const = 0;
    virtual QString recordingCopyText() const = 0;
    // Shown in place of the name of a recording that has none.
    virtual QString recordingsUntitled() const = 0;

private:
    // Set once by the constructor. localeName returns a reference to it, which stays valid as long
    // as this object lives.
    QString m_localeName;
};

}  // namespace orvane
