/*
 * Supplies the English wording of the interface: one class overrides the text methods of
 * AppLocalizations, and one function hands out its shared instance as a const reference to the
 * base type. Fixed texts are returned straight from literals, while the others insert a label,
 * reason, code or path with + or with QString::arg. Some results are built to sit inside others,
 * so a lower-case problem without a full stop completes the sentence in configUnusable, and a
 * whole sentence follows a prefix such as the one in msgError. The methods read no member state
 * and change nothing, so they can be called in any order; what has to match is the punctuation
 * where two texts meet.
 */
#include "l10n/app_localizations_en.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Each text method is marked override, so a name, parameter list or const that differs from
// AppLocalizations stops the build instead of quietly adding an unrelated method. A new text
// therefore needs its virtual method in the base class first. The class adds no fields of its own,
// and final rules out a further variant derived from it.
class AppLocalizationsEn final : public AppLocalizations {
public:
    // Passes the language code "en" to the base class, which is the only data this class sets. The
    // wording itself lives in the overrides, not in the constructor.
    AppLocalizationsEn() : AppLocalizations(u"en"_s) {}

    // The _s suffix builds the QString directly on the UTF-16 literal, so returning a fixed text
    // needs neither a conversion nor a heap allocation.
    QString pillAccount() const override { return u"orvane account"_s; }
    // logIn and logInLink return the same words from their own literals. Changing one leaves the
    // others as they are, so a new wording has to be made in each place where it is wanted.
    QString pillLogIn() const override { return u"Log in"_s; }
    QString pillQuit() const override { return u"Quit"_s; }
    QString pillCancelDictation() const override { return u"Cancel the dictation"_s; }
    QString pillFinishAndInsert() const override { return u"Finish and insert"_s; }
    // The ellipsis is the single character “…”, not three dots. Like the curly quotes and the
    // middle dot further down, it needs the compiler to read the source in the encoding it was
    // saved in.
    QString pillProcessing() const override { return u"Processing…"_s; }
    QString pillStarting() const override { return u"Opening the microphone…"_s; }
    QString pillListening() const override { return u"Listening"_s; }
    QString pillInserted() const override { return u"Inserted"_s; }
    // Expects a label that is not empty, because the label is the object of “then” and the full
    // stop is added straight after it. With "Ctrl+Alt+V" the text ends in “then Ctrl+Alt+V.”
    QString pillTextReadyPlaceCursor(const QString& pasteLabel) const override {
        return u"Text ready. Place the cursor, then "_s + pasteLabel + u"."_s;
    }
    QString pillTextReadyNoField() const override { return u"Text ready: no text field."_s; }
    QString pillMayNotHaveArrived(const QString& pasteLabel) const override {
        // Without a label there is no shortcut to offer, so the sentence stops at the warning.
        // With "Ctrl+Alt+V" the result is “Text may not have arrived: Ctrl+Alt+V inserts it
        // again.”
        if (pasteLabel.isEmpty()) return u"Text may not have arrived."_s;
        return u"Text may not have arrived: "_s + pasteLabel + u" inserts it again."_s;
    }
    QString pillTextReadyElevated() const override {
        return u"Text ready: the window in front runs as administrator."_s;
    }
    QString pillCopy() const override { return u"Copy"_s; }
    QString pillClose() const override { return u"Close"_s; }
    QString pillRetry() const override { return u"Retry"_s; }
    QString pillDiscardDictation() const override { return u"Discard the dictation"_s; }
    QString pillReleaseToFinish(const QString& hotkeyLabel) const override {
        return u"Release "_s + hotkeyLabel + u" to finish"_s;
    }
    // An empty device name selects the general wording, so the text never ends in a bare “from”.
    // Both forms go without a full stop, unlike the ones in msgNothingHeard.
    QString pillMicrophoneSilent(const QString& device) const override {
        return device.isEmpty() ? u"No sound from the microphone"_s : u"No sound from "_s + device;
    }
    QString pillOfflineStillRecording() const override { return u"No Internet connection: still recording"_s; }
    // Only the prefix is added here. The reason keeps its own capital and its own full stop, as in
    // msgError, msgCouldNotCorrect and msgSettings.
    QString msgCouldNotStart(const QString& reason) const override { return u"Could not start: "_s + reason; }
    QString msgError(const QString& reason) const override { return u"Error: "_s + reason; }
    QString msgMicrophoneUnavailable(const QString& reason) const override {
        // A second sentence follows the reason after a space, so the reason must bring its own
        // full stop. With errorNoMicrophone() the result is “Microphone unavailable: No microphone
        // is connected. The next dictation tries it again.”
        return u"Microphone unavailable: "_s + reason + u" The next dictation tries it again."_s;
    }
    QString msgNoInternet() const override { return u"No Internet connection."_s; }
    QString msgNoInternetKept() const override { return u"No Internet connection. Dictation kept."_s; }
    // The prefix is already a finished sentence, so message should be one too. With
    // errorTookTooLong() it reads “Dictation kept. This took too long. Check your Internet
    // connection.”
    QString msgDictationKept(const QString& message) const override { return u"Dictation kept. "_s + message; }
    QString msgKeptPressToInsert(const QString& hotkeyLabel) const override {
        return u"Dictation kept: "_s + hotkeyLabel + u" inserts it."_s;
    }
    QString msgConnectionRestored(const QString& hotkeyLabel) const override {
        return u"Connection restored: "_s + hotkeyLabel + u" inserts the dictation."_s;
    }
    // Takes no shortcut label because the text asks nothing of the user: transcription is promised
    // once the connection returns. msgKeptPressToInsert, msgConnectionRestored and
    // msgDictationReady each name a key to press instead.
    QString msgKeptUntilOnline() const override {
        return u"Dictation kept: transcribed when the connection returns."_s;
    }
    QString msgDictationReady(const QString& hotkeyLabel) const override {
        return u"Dictation ready: "_s + hotkeyLabel + u" inserts it."_s;
    }
    QString msgNoSpeech() const override { return u"No speech detected"_s; }
    QString msgNothingHeard(const QString& device) const override {
        // The + operators bind tighter than ?:, so the closing full stop belongs to the named form
        // only. The general form carries its full stop inside its literal.
        return device.isEmpty() ? u"Nothing was heard from the microphone."_s
                                : u"Nothing was heard from "_s + device + u"."_s;
    }
    QString msgMicrophoneDisconnected() const override { return u"The microphone was disconnected."_s; }
    QString msgMicrophoneDisconnectedInserted() const override { return u"Microphone disconnected. Text inserted."_s; }
    QString msgSentToKleos() const override { return u"Sent to Kleos"_s; }
    QString msgCopied() const override { return u"Copied"_s; }
    QString msgCorrected() const override { return u"Corrected"_s; }
    QString msgSelectWordFirst(const QString& correctLabel) const override {
        return u"First select the word to correct, then press "_s + correctLabel + u"."_s;
    }
    QString msgCouldNotCorrect(const QString& reason) const override { return u"Could not correct: "_s + reason; }
    QString msgSettings(const QString& reason) const override { return u"Settings: "_s + reason; }
    QString msgShortcutTaken(const QString& hotkeyLabel) const override {
        // Starts in lower case and has no full stop, because it reads as the tail of another text.
        // Through msgSettings with "Ctrl+Space" it gives “Settings: the shortcut Ctrl+Space is
        // already used by another program”. shortcutTaken is the form that stands alone as a full
        // sentence.
        return u"the shortcut "_s + hotkeyLabel + u" is already used by another program"_s;
    }
    QString traySettings() const override { return u"Settings"_s; }
    QString versionLine(const QString& version) const override { return u"Version %1"_s.arg(version); }
    QString versionLineOf(const QString& version, const QString& environment) const override {
        // Both values go into one arg call, which fills %1 and %2 in a single pass. With chained
        // calls, a "%2" inside version would be taken for the second marker. For "1.4" and "test"
        // the line is “Version 1.4 · test environment”.
        return u"Version %1 · %2 environment"_s.arg(version, environment);
    }
    QString backToSettings() const override { return u"Settings"_s; }
    QString cancel() const override { return u"Cancel"_s; }
    QString signInHeading() const override { return u"Please enter your credentials"_s; }
    QString signUpHeading() const override { return u"Create an account"_s; }
    QString emailHint() const override { return u"Email"_s; }
    QString passwordHint() const override { return u"Password"_s; }
    QString confirmPasswordHint() const override { return u"Re-enter your password"_s; }
    QString showPassword() const override { return u"Show password"_s; }
    QString hidePassword() const override { return u"Hide password"_s; }
    // This lead has no space at its end, and neither has agreementLead, so whoever places the link
    // after it must supply the gap. alreadyMember, notMemberYet and forgotPassword do carry a
    // trailing space.
    QString privacyLead() const override { return u"I have read"_s; }
    QString privacyLink() const override { return u"the Privacy Policy"_s; }
    QString agreementLead() const override { return u"I have read and accept"_s; }
    QString agreementLink() const override { return u"the Data Processing Agreement (DPA)"_s; }
    QString logIn() const override { return u"Log in"_s; }
    QString loggingIn() const override { return u"Logging in…"_s; }
    QString createAccount() const override { return u"Create account"_s; }
    QString creatingAccount() const override { return u"Creating the account…"_s; }
    QString alreadyMember() const override { return u"Already a member? "_s; }
    QString logInLink() const override { return u"Log in"_s; }
    QString notMemberYet() const override { return u"Not a member yet? "_s; }
    QString createAnAccount() const override { return u"Create an account"_s; }
    QString forgotPassword() const override { return u"Forgot password? "_s; }
    QString resetPasswordLink() const override { return u"Click here to reset it"_s; }
    QString resetEmailSent() const override {
        // The sentence is conditional, so it holds whether or not the address has an account.
        // Dropping the “if” would make it a statement about which addresses are registered.
        return u"If an account exists for this address, a reset email has just been sent to it."_s;
    }
    QString passwordEmpty() const override { return u"Password cannot be empty."_s; }
    QString passwordsDiffer() const override { return u"Passwords do not match."_s; }
    QString accountNotReady() const override {
        // Says first that the account exists, so that the reader signs in a little later instead
        // of filling in the sign-up form again.
        return u"Your account is created, but it is not ready yet. Sign in in a moment."_s;
    }
    QString brandName() const override { return u"calverin"_s; }
    QString logOut() const override { return u"Log out"_s; }
    QString correctionWindowTitle() const override { return u"orvane – correction"_s; }
    QString correctionSentence(const QString& word) const override {
        // A single arg call does not look again at the text it inserts, so a selected word that
        // contains "%1" or another percent sign is shown unchanged.
        return u"The dictation wrote “%1”. Type the correct spelling:"_s.arg(word);
    }
    QString correctionDictionary() const override { return u"Dictionary"_s; }
    QString correctionFooter() const override {
        // Promises two effects, the replacement of the selected word and a new dictionary entry
        // shared with mobile. The wording has to change if either of them does;
        // settingsComputerFooter describes the same behaviour.
        return u"The corrected word replaces the one you selected and joins your dictionary: future dictations will write it this way, on the computer and on mobile."_s;
    }
    QString correctionCorrect() const override { return u"Correct"_s; }
    QString correctionSaving() const override { return u"Saving…"_s; }
    QString correctionEmpty() const override { return u"Type the correct spelling of the word."_s; }
    QString correctionFailed() const override {
        return u"The dictionary could not be updated. Check your Internet connection."_s;
    }
    // Language names are written in the language of this class, so the entry reads “German” and
    // not “Deutsch”.
    QString languageFrench() const override { return u"French"_s; }
    QString languageDutch() const override { return u"Dutch"_s; }
    QString languageGerman() const override { return u"German"_s; }
    QString languageEnglish() const override { return u"English"_s; }
    QString keySpace() const override { return u"Space"_s; }
    // Key names are texts too, because keyboards differ: a German one prints Strg where an English
    // one prints Ctrl.
    QString keyCtrl() const override { return u"Ctrl"_s; }
    QString keyShift() const override { return u"Shift"_s; }
    QString accountWrongCredentials() const override { return u"Incorrect email or password."_s; }
    QString accountDisabled() const override { return u"This account is disabled."_s; }
    QString accountTooManyAttempts() const override { return u"Too many attempts. Try again in a few minutes."_s; }
    // The code is shown as it arrives, in brackets, and is not translated. An empty code would
    // leave “()” in the sentence; the same goes for accountEmailNotSent, accountSessionExpired and
    // accountNotCreated.
    QString accountRefused(const QString& code) const override { return u"Login refused ("_s + code + u")."_s; }
    QString accountEmailMissing() const override { return u"Enter your email address."_s; }
    QString accountEmailNotSent(const QString& code) const override {
        return u"The email could not be sent ("_s + code + u")."_s;
    }
    QString accountSignedOut() const override { return u"Log in to your orvane account."_s; }
    QString accountSessionExpired(const QString& code) const override {
        return u"Your session has expired ("_s + code + u"). Log in again."_s;
    }
    QString accountOffline() const override { return u"Could not connect: check your Internet access."_s; }
    QString accountEmailInUse() const override { return u"An account already exists with this email address."_s; }
    QString accountInvalidEmail() const override { return u"Please enter a valid email address."_s; }
    // The 6 is part of the wording and nothing here measures a password, so the text must agree
    // with whichever rule turns the password down.
    QString accountWeakPassword() const override { return u"The password must be at least 6 characters long."_s; }
    QString accountNotCreated(const QString& code) const override {
        return u"The account could not be created ("_s + code + u")."_s;
    }
    QString accountNotConfigured() const override {
        return u"This build of orvane cannot reach the account service: it was made without the service's access key."_s;
    }
    QString backendSessionExpired() const override { return u"Session expired: log in again."_s; }
    QString backendAccountNotFound() const override { return u"orvane account not found."_s; }
    QString backendServerError(int code) const override {
        // QString::number writes the code in plain decimal digits without thousands separators, so
        // 500 gives “Server error (500).”
        return u"Server error ("_s + QString::number(code) + u")."_s;
    }
    QString errorConnectionRefused() const override {
        return u"The server refused the connection. Check your Internet connection."_s;
    }
    QString errorServerNotFound() const override {
        return u"The server could not be found. Check your Internet connection."_s;
    }
    QString errorNoAnswer() const override {
        return u"The server did not answer in time. Check your Internet connection."_s;
    }
    QString errorCertificate() const override {
        // States that nothing was sent, so it fits only a failure that occurs before the request
        // leaves. A failure later in the exchange needs one of the other network texts.
        return u"The server's certificate could not be verified, so nothing was sent. Check your Internet connection."_s;
    }
    QString errorConnectionLost() const override {
        return u"The connection was interrupted. Check your Internet connection."_s;
    }
    QString errorNetwork() const override { return u"The network exchange failed. Check your Internet connection."_s; }
    QString errorCancelled() const override { return u"The operation was cancelled."_s; }
    QString errorTookTooLong() const override { return u"This took too long. Check your Internet connection."_s; }
    QString errorServiceRefused() const override {
        return u"The service refused the request. Check your Internet connection."_s;
    }
    QString errorSpeechRefused(int status) const override {
        // arg formats the integer in decimal, so a status of 503 gives “refused the dictation
        // (503).”
        return u"The speech recognition service refused the dictation (%1)."_s.arg(status);
    }
    QString errorNoMicrophone() const override { return u"No microphone is connected."_s; }
    QString errorMicrophoneUnusable() const override {
        return u"The microphone cannot be used: it may be disconnected or held by another program."_s;
    }
    QString errorClipboardBusy() const override {
        return u"The clipboard is in use by another program. Try again in a moment."_s;
    }
    QString errorClipboardUnusable() const override { return u"The clipboard cannot be used."_s; }
    QString errorNoDisplay() const override {
        return u"No screen is available to show orvane (an X11 session is needed)."_s;
    }
    QString errorKeysUnusable() const override { return u"Keys cannot be sent to other programs on this screen."_s; }
    QString errorSystemRefused() const override { return u"The system refused the operation."_s; }
    QString errorKeyring() const override {
        return u"The system's keyring cannot be used, so the sign-in cannot be kept safely."_s;
    }
    QString errorNotStarted() const override { return u"A window of orvane could not be opened."_s; }
    QString errorDiskFull(const QString& path) const override {
        // The path is inserted in one pass, so a file name with a percent sign in it appears as it
        // is. errorFileNotAllowed and errorFile work the same way.
        return u"The disk is full: %1 could not be written."_s.arg(path);
    }
    QString errorFileNotAllowed(const QString& path) const override {
        return u"orvane is not allowed to use the file %1."_s.arg(path);
    }
    QString errorFile(const QString& path) const override {
        return u"The file %1 could not be read or written."_s.arg(path);
    }
    QString errorUnreadableData() const override { return u"Data in an unexpected form was received or found."_s; }
    QString errorNotNow() const override { return u"This is not possible at the moment."_s; }
    QString errorUnexpected(const QString& detail) const override { return u"Unexpected error (%1)."_s.arg(detail); }
    QString configUnusable(const QString& problem) const override {
        // Supplies both the start of the sentence and its full stop, so problem must be a
        // lower-case fragment without one, like those returned by configNotUtf8, configNotJson and
        // configMissing. With configNotUtf8() the result is “The file config.json cannot be used:
        // it is not UTF-8 text.”
        return u"The file config.json cannot be used: %1."_s.arg(problem);
    }
    QString configNotUtf8() const override { return u"it is not UTF-8 text"_s; }
    QString configNotJson(int line, int column) const override {
        return u"it is not valid JSON (line %1, column %2)"_s.arg(line).arg(column);
    }
    QString configNotObject() const override { return u"it does not hold a JSON object"_s; }
    QString configWrongType(const QString& key, const QString& expected) const override {
        // Key and expected are filled in one pass, so a key that itself contains "%2" does not
        // disturb the second value. For the key "language" and configText() the fragment is
        // “language” in quotes followed by “must be text”.
        return u"“%1” must be %2"_s.arg(key, expected);
    }
    // This and the next three are phrased to follow “must be” in configWrongType, which is why
    // they have no capital and no full stop, and why they carry an article where English needs
    // one.
    QString configText() const override { return u"text"_s; }
    QString configTrueOrFalse() const override { return u"true or false"_s; }
    QString configTextList() const override { return u"a list of texts"_s; }
    QString configObject() const override { return u"an object"_s; }
    QString configMissing(const QString& key) const override { return u"“%1” is missing"_s.arg(key); }
    QString configNotAddress(const QString& key) const override { return u"“%1” is not a valid address"_s.arg(key); }
    QString configUnknownShortcutKey(const QString& key) const override {
        return u"a shortcut names an unknown key, “%1”"_s.arg(key);
    }
    QString configUnknownEnvironment(const QString& name) const override {
        // The key “environment” is written into the text and only the refused value is inserted.
        // If the key in config.json were renamed, this literal would have to follow; it also stays
        // untranslated, since it is what the user finds in the file.
        return u"“environment” names no known environment, “%1”"_s.arg(name);
    }
    QString configPreviousKept() const override { return u"The previous settings stay in force."_s; }
    QString configShownDefaults() const override {
        // Separates two things that differ while the file is unusable: the rows on screen show
        // default values, but dictation goes on with the settings it had before.
        return u"Until the file is corrected, the rows below show the default values and dictation keeps its previous settings."_s;
    }
    QString configChoiceWaits(const QString& problem) const override {
        // Nothing is added after the problem, so it should be a full sentence such as the result
        // of configUnusable, not one of the bare fragments.
        return u"Your choice is saved, but takes effect only once the file is corrected. %1"_s.arg(problem);
    }

    // --- Settings view ---
    QString settingsVersionAvailable(const QString& version) const override {
        return u"Version %1 is available"_s.arg(version);
    }
    QString settingsDownload() const override { return u"Download"_s; }
    QString settingsRecordings() const override { return u"Recordings"_s; }
    QString settingsTranscriptionHeader() const override { return u"Transcription settings"_s; }
    QString settingsLoading() const override { return u"Loading…"_s; }
    QString settingsPreferencesUnavailable() const override {
        return u"The account settings are unavailable. Check your Internet connection."_s;
    }
    QString settingsAmountFormat() const override { return u"Amount format"_s; }
    QString settingsDateFormat() const override { return u"Date format"_s; }
    QString settingsGender() const override { return u"Gender for agreement"_s; }
    QString settingsClosingFormula() const override { return u"Closing formula"_s; }
    QString settingsDictionaries() const override { return u"Dictionaries"_s; }
    QString settingsAutomaticDeletion() const override { return u"Automatic deletion"_s; }
    QString settingsNotSet() const override { return u"Not set"_s; }
    QString settingsNone() const override { return u"None"_s; }
    QString genderFemale() const override { return u"Female"_s; }
    QString genderMale() const override { return u"Male"_s; }
    QString genderUnspecified() const override { return u"Not specified"_s; }
    // The length of each period is part of the literal and not a parameter, so a change to an
    // offered period needs a change to its label here.
    QString periodDay() const override { return u"After 1 day"_s; }
    QString periodWeek() const override { return u"After 1 week"_s; }
    QString periodTwoWeeks() const override { return u"After 2 weeks"_s; }
    QString periodMonth() const override { return u"After 1 month"_s; }
    QString settingsAccountFooter() const override {
        // Warns that automatic deletion reaches recordings made outside this computer, text and
        // audio alike. Keep that warning when shortening the text, because the setting sits among
        // harmless display choices.
        return u"These settings belong to your account: they also apply to the mobile and web app. Automatic deletion covers all your recordings, text and audio."_s;
    }
    QString settingsKleosHeader() const override { return u"Kleos"_s; }
    QString settingsKleosFooter() const override {
        return u"Credentials used by voice commands starting with “Kleos”."_s;
    }
    QString settingsComputerHeader() const override { return u"This computer"_s; }
    QString settingsAppLanguage() const override { return u"App language"_s; }
    // Comes in two wordings, this one for Windows and settingsSameAsTheSystem for other systems.
    // The class offers both and does not choose; settingsWindowsMicrophone and the
    // shortcutUnusable texts are paired in the same way.
    QString settingsSameAsWindows() const override { return u"Same as Windows"_s; }
    QString settingsSameAsTheSystem() const override { return u"Same as the system"_s; }
    QString settingsShortcut() const override { return u"Shortcut"_s; }
    QString settingsPasteLast() const override { return u"Insert the last dictation again"_s; }
    QString settingsCorrectWord() const override { return u"Correct a word"_s; }
    QString settingsMicrophone() const override { return u"Microphone"_s; }
    QString settingsWindowsMicrophone() const override { return u"Windows default"_s; }
    QString settingsTheSystemMicrophone() const override { return u"System default"_s; }
    QString settingsReadySound() const override { return u"Sound when the microphone listens"_s; }
    QString settingsYes() const override { return u"Yes"_s; }
    QString settingsNo() const override { return u"No"_s; }
    QString settingsNoSoundOutput() const override { return u"No sound output"_s; }
    QString settingsDictationLanguage() const override { return u"Dictation language"_s; }
    QString settingsAutomatic() const override { return u"Automatic"_s; }
    QString settingsTextInsertion() const override { return u"Text insertion"_s; }
    QString insertPaste() const override { return u"Paste"_s; }
    QString insertType() const override { return u"Simulated typing"_s; }
    QString settingsDictationMode() const override { return u"Dictation mode"_s; }
    QString dictationModeToggle() const override { return u"Start and stop"_s; }
    QString dictationModeHold() const override { return u"Hold to talk"_s; }
    QString dictationModeBoth() const override { return u"Tap or hold"_s; }
    QString settingsComputerFooter() const override {
        // Quotes the labels from settingsPasteLast and settingsCorrectWord word for word. Rename
        // either label and this paragraph must change with it, or it will point to a row the
        // reader cannot find.
        return u"“Insert the last dictation again” writes your last text again where the cursor is. “Correct a word”: select a misspelled word, press the shortcut and type the correct spelling; it replaces the word and joins your dictionary. The microphone is listening when the bars of the indicator turn red; the sound signals it too. Simulated typing is for programs and remote desktops that refuse pasting."_s;
    }
    // Ends in a colon without a trailing space and takes no argument, so the identity shown after
    // it needs its own spacing.
    QString settingsLoggedInAs() const override { return u"You are logged in as:"_s; }
    QString settingsNotSaved() const override {
        return u"This setting could not be saved. Check your Internet connection."_s;
    }
    QString settingsNotWritten(const QString& reason) const override {
        // The reason closes the sentence and no full stop is added. errorDiskFull,
        // errorFileNotAllowed and errorFile return sentences that already end in one.
        return u"This setting could not be saved on this computer: %1"_s.arg(reason);
    }
    QString settingsDictionariesUnavailable() const override {
        return u"The dictionaries are unavailable. Check your Internet connection."_s;
    }
    // This prompt and the next two describe the same three actions as the ShortcutUse cases in
    // shortcutOwn. A new kind of shortcut would need a prompt here as well as a sentence there.
    QString settingsPromptHotkey() const override {
        return u"Press the shortcut that will start and stop the dictation."_s;
    }
    QString settingsPromptPasteLast() const override {
        return u"Press the shortcut that will insert the last dictation again."_s;
    }
    QString settingsPromptCorrect() const override {
        return u"Press the shortcut that will correct the selected word."_s;
    }
    QString settingsFormulaExplanation() const override {
        // The quoted phrases are words the user speaks, so each stays in its own dictation
        // language. Changing one here changes only the advice, not what the dictation recognises.
        return u"This text is written as is, line breaks included, when you dictate “closing formula” (in French “formule de politesse”, in Dutch “beleefdheidsformule”, in German “Grußformel”). One formula per dictation language; leave empty those you do not need."_s;
    }
    QString settingsNoFormula() const override { return u"No formula"_s; }
    QString settingsDictionariesExplanation() const override {
        return u"Proper names and terms the dictation must write exactly this way, separated by commas or line breaks. These dictionaries belong to your account: the mobile and web app uses them too."_s;
    }
    QString settingsNoTerms() const override { return u"No terms"_s; }

    // --- Shortcut dialog ---
    QString shortcutTitle() const override { return u"Shortcut"_s; }
    QString shortcutSave() const override { return u"Save"_s; }
    QString shortcutUnusableOnWindows() const override {
        // Gives the same rule as shortcutUnusableOnTheSystem and differs only in naming what
        // reserves Alt+Shift. If the accepted keys change, both texts need the same edit;
        // “Windows” in the first sentence means the key and stays in both.
        return u"Use Ctrl, Alt or Windows with a letter or Space, or a key from F1 to F12. Not Alt+Shift alone: Windows uses it to switch keyboards."_s;
    }
    QString shortcutUnusableOnTheSystem() const override {
        return u"Use Ctrl, Alt or Windows with a letter or Space, or a key from F1 to F12. Not Alt+Shift alone: the system uses it to switch keyboards."_s;
    }
    // Covers a combination held by another program. When the clash is with one of the
    // application's own shortcuts, shortcutOwn names the action that uses it.
    QString shortcutTaken(const QString& label) const override {
        return u"%1 is already used by another program."_s.arg(label);
    }
    QString shortcutOwn(const QString& label, ShortcutUse use) const override {
        // The switch has no default, which lets compilers warn when ShortcutUse gains a value that
        // is not handled here.
        switch (use) {
        case ShortcutUse::dictation:
            return u"%1 is already the shortcut that starts and stops the dictation."_s.arg(label);
        case ShortcutUse::pasteLast:
            return u"%1 is already the shortcut that inserts the last dictation again."_s.arg(label);
        // Leaves the switch for the return below it, so that every path through the function
        // returns a text. A value outside the listed cases would end up at the same sentence.
        case ShortcutUse::correct: break;
        }
        return u"%1 is already the shortcut that corrects a word."_s.arg(label);
    }

    // --- Texts by language page ---
    QString textsDone() const override { return u"Done"_s; }

    // --- Kleos page ---
    QString kleosTitle() const override { return u"Kleos credentials"_s; }
    QString kleosUnavailable() const override {
        return u"The Kleos credentials are unavailable. Check your Internet connection."_s;
    }
    QString kleosApiHeader() const override { return u"Kleos API"_s; }
    QString kleosClientId() const override { return u"Client ID"_s; }
    QString kleosClientSecret() const override { return u"Client secret"_s; }
    QString kleosUnchanged() const override { return u"Unchanged"_s; }
    QString kleosApiFooter() const override {
        // Marks these credentials as required, whereas kleosAccountFooter calls the account needed
        // for time entries only. kleosSavedComplete and kleosSavedApiOnly reflect that split:
        // documents are ready in both cases, time entries only in the first.
        return u"Required. Issued by Wolters Kluwer. Needed to file a document and to find the case of a time entry."_s;
    }
    QString kleosAccountHeader() const override { return u"Kleos account (time entries)"_s; }
    QString kleosCountry() const override { return u"Country"_s; }
    QString kleosLawFirm() const override { return u"Law firm"_s; }
    QString kleosUserName() const override { return u"User name"_s; }
    QString kleosPassword() const override { return u"Password"_s; }
    QString kleosAccountFooter() const override {
        return u"Only needed to record time entries: Orvane signs in to Kleos on your behalf. Leave empty if you only file documents."_s;
    }
    QString kleosYouHeader() const override { return u"You in Kleos"_s; }
    QString kleosMember() const override { return u"Member"_s; }
    QString kleosNotChosen() const override { return u"Not chosen"_s; }
    QString kleosAvailableAfterSaving() const override { return u"Available after saving"_s; }
    QString kleosYouFooter() const override {
        // Explains why a member must be picked: the API key identifies the firm and not the
        // person, so it cannot tell whose name belongs on a time entry or letter.
        return u"The API key is shared by the whole firm: say who you are in Kleos. Your time entries are recorded under your name and your letters signed with it, unless you dictate another responsible person."_s;
    }
    QString kleosCommandHeader() const override { return u"Command language"_s; }
    QString kleosLanguage() const override { return u"Language"_s; }
    QString kleosAppLanguage() const override { return u"App language"_s; }
    QString kleosCommandFooter() const override {
        // Shares its limit with kleosDictationFooter, and the two texts meet without a gap:
        // exactly 45 seconds falls under this language, 46 seconds under the ticked ones. Change
        // the number in both together.
        return u"Dictations of 45 seconds or less are transcribed in this language, in one to two seconds."_s;
    }
    QString kleosDictationHeader() const override { return u"Dictation languages"_s; }
    QString kleosDictationFooter() const override {
        // An empty selection means every language, not none, so clearing the last tick widens
        // recognition. The text has to say this, because the list alone suggests the opposite.
        return u"Beyond 45 seconds, the language is recognised among those ticked. A dictation in a language that is not ticked would be transcribed poorly. None ticked: every language is recognised."_s;
    }
    QString kleosEmailsHeader() const override { return u"Confirmation emails"_s; }
    QString kleosRemove() const override { return u"Remove"_s; }
    QString kleosAdd() const override { return u"Add"_s; }
    QString kleosEmailsFooter() const override {
        return u"Every Kleos voice command sends a confirmation, or an explanation when it fails, to these addresses."_s;
    }
    QString kleosActivationHeader() const override { return u"Activation"_s; }
    QString kleosVoiceCommands() const override { return u"Kleos voice commands"_s; }
    QString kleosActivationFooter() const override {
        // The quoted word is the spoken opening that settingsKleosFooter also names. With the
        // switch off, the same dictation is still written as ordinary text and is not lost.
        return u"When off, dictations starting with “Kleos” are written as usual and nothing is sent to Kleos."_s;
    }
    QString kleosCheckAndSave() const override { return u"Check and save"_s; }
    QString kleosChecking() const override { return u"Checking with Kleos…"_s; }
    QString kleosSavedComplete() const override {
        return u"Credentials checked. Time entries and documents are ready."_s;
    }
    QString kleosSavedApiOnly() const override {
        return u"API credentials checked. Documents are ready; add your Kleos account to record time entries."_s;
    }
    QString kleosSaveFailed() const override { return u"Could not save. Check your Internet connection."_s; }
    QString kleosNewAddressTitle() const override { return u"Type the new email address"_s; }
    QString kleosOk() const override { return u"OK"_s; }

    // --- Recordings ---
    QString recordingsTitle() const override { return u"Recordings"_s; }
    QString recordingsRefresh() const override { return u"Refresh"_s; }
    QString recordingsUnavailable() const override {
        return u"The list is unavailable. Check your Internet connection."_s;
    }
    QString recordingsEmpty() const override { return u"No recordings."_s; }
    QString recordingsCopy() const override { return u"Copy"_s; }
    QString recordingsMoreActions() const override { return u"More actions"_s; }
    QString recordingsRename() const override { return u"Rename"_s; }
    QString recordingsDelete() const override { return u"Delete"_s; }
    // Describes a recording that was read and holds nothing, so it suggests no remedy.
    // recordingsTextUnreadable is for a failed read, where checking the connection may help.
    QString recordingsNoText() const override { return u"This recording has no text."_s; }
    QString recordingsTextUnreadable() const override {
        return u"The text could not be read. Check your Internet connection."_s;
    }
    QString recordingsRenameTitle() const override { return u"Rename the recording"_s; }
    QString recordingsRenameFailed() const override {
        return u"The recording could not be renamed. Check your Internet connection."_s;
    }
    QString recordingsDeleteTitle() const override { return u"Delete this recording?"_s; }
    QString recordingsDeleteText(const QString& name) const override {
        // Built with + instead of arg, so the name appears exactly as given, percent signs
        // included. The name should not be empty, since the quotes are added either way and
        // recordingsUntitled is not substituted here.
        return u"“"_s + name +
               u"” will be permanently deleted, with its text and audio, here and in the mobile and web app."_s;
    }
    QString recordingsDeleteFailed() const override {
        // “Completely” allows for a deletion that removed one part and failed on another, which is
        // why the text asks for a second try and does not claim that the recording is intact.
        return u"The recording could not be deleted completely. Check your Internet connection, then try again."_s;
    }
    QString recordingLoadingAudio() const override { return u"Loading audio…"_s; }
    QString recordingAudioUnavailable() const override { return u"The audio of this recording is not available."_s; }
    QString recordingPlay() const override { return u"Play"_s; }
    QString recordingPause() const override { return u"Pause"_s; }
    QString recordingPosition() const override { return u"Playback position"_s; }
    QString recordingTranscription() const override { return u"Transcription"_s; }
    QString recordingCopyText() const override { return u"Copy the text"_s; }
    QString recordingsUntitled() const override { return u"Untitled"_s; }
};

// Returns the base type, so callers depend on AppLocalizations alone and one language can stand in
// for another. The caller receives a reference to a shared object and must not delete it.
const AppLocalizations& appLocalizationsEn() {
    // Built on the first call and reused afterwards; since C++11 the language guarantees a single
    // construction even if several threads arrive together. The reference stays valid until static
    // objects are destroyed at program exit, so destructors that run after that must not ask it
    // for texts.
    static const AppLocalizationsEn texts;
    return texts;
}

}  // namespace orvane
