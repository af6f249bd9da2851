/*
 * Supplies the French wording of the program's interface: one stateless class turns each text
 * request into a finished QString, and one accessor hands out the single shared instance. Callers
 * reach the texts through the AppLocalizations interface, so nothing outside needs the concrete
 * class. Fixed texts are returned as they stand, while the others splice in caller values such as
 * shortcut labels, device names, error codes or paths, by concatenation or through %1 and %2
 * markers. Some results are fragments or lead-ins meant to be joined to others, so capitals, final
 * periods and trailing spaces matter as much as the words. No call changes any state, and the
 * calls can come in any order.
 */
#include "l10n/app_localizations_fr.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// The class has no data members, so one const instance can serve all callers at once. Marking the
// methods override turns a renamed method or a changed parameter list in the base class into a
// compile error here, instead of a French text that is silently never used. The accents sit
// directly in the UTF-16 literals, so the compiler must read this source in the encoding it is
// saved in, or they come out garbled.
class AppLocalizationsFr final : public AppLocalizations {
public:
    // The base class gets the language code here, in the same lower-case two-letter form as the
    // "en" of the English texts. The constructor is also what allows the const instance in
    // appLocalizationsFr to be declared without an initializer.
    AppLocalizationsFr() : AppLocalizations(u"fr"_s) {}

    QString pillAccount() const override { return u"Compte orvane"_s; }
    QString pillLogIn() const override { return u"Se connecter"_s; }
    QString pillQuit() const override { return u"Quitter"_s; }
    QString pillCancelDictation() const override { return u"Annuler la dictée"_s; }
    QString pillFinishAndInsert() const override { return u"Terminer et insérer"_s; }
    QString pillProcessing() const override { return u"Traitement…"_s; }
    QString pillStarting() const override { return u"Ouverture du micro…"_s; }
    QString pillListening() const override { return u"À l’écoute"_s; }
    QString pillInserted() const override { return u"Inséré"_s; }
    // The label lands in the middle of a sentence and the period is added here, so it must come
    // without punctuation: "Ctrl+Alt+V" gives "Texte prêt. Placez le curseur, puis Ctrl+Alt+V."
    // There is no variant for an empty label, which would leave "puis ." on screen.
    QString pillTextReadyPlaceCursor(const QString& pasteLabel) const override {
        return u"Texte prêt. Placez le curseur, puis "_s + pasteLabel + u"."_s;
    }
    QString pillTextReadyNoField() const override { return u"Texte prêt : aucune zone de texte."_s; }
    QString pillMayNotHaveArrived(const QString& pasteLabel) const override {
        // Without a paste shortcut there is nothing to advise, so the hint is dropped and the
        // sentence closed. With "Ctrl+Alt+V" the second return gives "Texte peut-être non inséré :
        // Ctrl+Alt+V pour l'insérer."
        if (pasteLabel.isEmpty()) return u"Texte peut-être non inséré."_s;
        return u"Texte peut-être non inséré : "_s + pasteLabel + u" pour l'insérer."_s;
    }
    QString pillTextReadyElevated() const override { return u"Texte prêt : la fenêtre est en mode administrateur."_s; }
    QString pillCopy() const override { return u"Copier"_s; }
    QString pillClose() const override { return u"Fermer"_s; }
    QString pillRetry() const override { return u"Réessayer"_s; }
    QString pillDiscardDictation() const override { return u"Abandonner la dictée"_s; }
    // The label is the object of the verb and is used exactly as passed: "F9" gives "Relâchez F9
    // pour terminer". It therefore has to be the display form of the shortcut.
    QString pillReleaseToFinish(const QString& hotkeyLabel) const override {
        return u"Relâchez "_s + hotkeyLabel + u" pour terminer"_s;
    }
    QString pillMicrophoneSilent(const QString& device) const override {
        // An empty device name means the name is not known, and the generic "microphone" takes its
        // place. Otherwise the name follows "de" unchanged, so "USB Audio" gives "Aucun son de USB
        // Audio". msgNothingHeard makes the same choice, but ends its text with a period.
        return device.isEmpty() ? u"Aucun son du microphone"_s : u"Aucun son de "_s + device;
    }
    QString pillOfflineStillRecording() const override {
        return u"Pas de connexion à Internet : l'enregistrement continue"_s;
    }
    // The reason closes the message and no period is added after it. A complete sentence such as
    // the one from errorNoMicrophone keeps its own period; a bare clause such as msgShortcutTaken
    // stays without one. msgError, msgCouldNotCorrect and msgSettings join their reason in the
    // same way.
    QString msgCouldNotStart(const QString& reason) const override { return u"Démarrage impossible : "_s + reason; }
    QString msgError(const QString& reason) const override { return u"Erreur : "_s + reason; }
    QString msgMicrophoneUnavailable(const QString& reason) const override {
        // More text follows the reason here, so it must bring its own final period. With
        // errorNoMicrophone the result is "Micro indisponible : Aucun micro n'est branché. La
        // prochaine dictée le réessaie." A reason without a period would run into the last
        // sentence.
        return u"Micro indisponible : "_s + reason + u" La prochaine dictée le réessaie."_s;
    }
    QString msgNoInternet() const override { return u"Pas de connexion à Internet."_s; }
    QString msgNoInternetKept() const override { return u"Pas de connexion à Internet. Dictée gardée."_s; }
    // Takes a whole sentence, because the lead already ends with a period: msgNoInternet gives
    // "Dictée gardée. Pas de connexion à Internet." A lower-case clause such as msgShortcutTaken
    // would read wrongly after it.
    QString msgDictationKept(const QString& message) const override { return u"Dictée gardée. "_s + message; }
    // The label stands alone before "pour", as in "Dictée gardée : F9 pour l'insérer."
    // msgConnectionRestored and msgDictationReady follow the same pattern, so a change of wording
    // in one usually belongs in all three. The label must not be empty, since no other wording is
    // provided for that case.
    QString msgKeptPressToInsert(const QString& hotkeyLabel) const override {
        return u"Dictée gardée : "_s + hotkeyLabel + u" pour l'insérer."_s;
    }
    QString msgConnectionRestored(const QString& hotkeyLabel) const override {
        return u"Connexion rétablie : "_s + hotkeyLabel + u" pour insérer la dictée."_s;
    }
    QString msgKeptUntilOnline() const override { return u"Dictée gardée : transcrite au retour de la connexion."_s; }
    QString msgDictationReady(const QString& hotkeyLabel) const override {
        return u"Dictée prête : "_s + hotkeyLabel + u" pour l'insérer."_s;
    }
    QString msgNoSpeech() const override { return u"Aucune parole détectée"_s; }
    QString msgNothingHeard(const QString& device) const override {
        return device.isEmpty() ? u"Aucun son reçu du microphone."_s : u"Aucun son reçu de "_s + device + u"."_s;
    }
    QString msgMicrophoneDisconnected() const override { return u"Le microphone a été déconnecté."_s; }
    QString msgMicrophoneDisconnectedInserted() const override { return u"Microphone déconnecté. Texte inséré."_s; }
    QString msgSentToKleos() const override { return u"Envoyé à Kleos"_s; }
    QString msgCopied() const override { return u"Copié"_s; }
    QString msgCorrected() const override { return u"Corrigé"_s; }
    QString msgSelectWordFirst(const QString& correctLabel) const override {
        return u"Sélectionnez d'abord le mot à corriger, puis "_s + correctLabel + u"."_s;
    }
    QString msgCouldNotCorrect(const QString& reason) const override { return u"Correction impossible : "_s + reason; }
    QString msgSettings(const QString& reason) const override { return u"Réglages : "_s + reason; }
    // Starts in lower case and has no final period because it is a clause to be placed behind a
    // lead-in. After msgCouldNotStart it reads "Démarrage impossible : le raccourci F9 est déjà
    // utilisé par un autre programme". For a text that stands on its own there is shortcutTaken.
    QString msgShortcutTaken(const QString& hotkeyLabel) const override {
        return u"le raccourci "_s + hotkeyLabel + u" est déjà utilisé par un autre programme"_s;
    }
    QString traySettings() const override { return u"Réglages"_s; }
    QString versionLine(const QString& version) const override { return u"Version %1"_s.arg(version); }
    QString versionLineOf(const QString& version, const QString& environment) const override {
        // Both values go in through a single arg call, which replaces the two markers in one pass.
        // With chained calls, a "%2" inside the version would itself be taken for a marker. "1.4"
        // and "test" give "Version 1.4 · environnement test".
        return u"Version %1 · environnement %2"_s.arg(version, environment);
    }
    // The same word as traySettings, but held in a separate literal. Changing one leaves the other
    // as it is, so the two places can be worded independently and have to be updated separately.
    QString backToSettings() const override { return u"Réglages"_s; }
    QString cancel() const override { return u"Annuler"_s; }
    QString signInHeading() const override { return u"Veuillez saisir vos identifiants"_s; }
    QString signUpHeading() const override { return u"Créer un compte"_s; }
    QString emailHint() const override { return u"E-mail"_s; }
    QString passwordHint() const override { return u"Mot de passe"_s; }
    QString confirmPasswordHint() const override { return u"Saisissez à nouveau votre mot de passe"_s; }
    QString showPassword() const override { return u"Afficher le mot de passe"_s; }
    QString hidePassword() const override { return u"Masquer le mot de passe"_s; }
    // First half of a sentence completed by privacyLink, split so that only the second half need
    // be the link. Unlike alreadyMember, this lead has no trailing space: the gap must come from
    // whoever places the two pieces, or they read "J'ai lula politique". agreementLead and
    // agreementLink divide their sentence in the same way.
    QString privacyLead() const override { return u"J'ai lu"_s; }
    QString privacyLink() const override { return u"la politique de confidentialité"_s; }
    QString agreementLead() const override { return u"J'ai lu et j'accepte"_s; }
    QString agreementLink() const override { return u"l'accord de traitement des données (DPA)"_s; }
    QString logIn() const override { return u"Se connecter"_s; }
    QString loggingIn() const override { return u"Connexion…"_s; }
    QString createAccount() const override { return u"Créer le compte"_s; }
    QString creatingAccount() const override { return u"Création du compte…"_s; }
    // The trailing space is part of the text: followed directly by logInLink it reads "Déjà membre
    // ? Se connecter". Trimming it would glue the link to the question mark. notMemberYet and
    // forgotPassword carry the same space for the links that follow them.
    QString alreadyMember() const override { return u"Déjà membre ? "_s; }
    // pillLogIn and logIn return the same words from literals of their own, so renaming this
    // action in French means changing all three.
    QString logInLink() const override { return u"Se connecter"_s; }
    QString notMemberYet() const override { return u"Pas encore membre ? "_s; }
    QString createAnAccount() const override { return u"Créer un compte"_s; }
    QString forgotPassword() const override { return u"Mot de passe oublié ? "_s; }
    QString resetPasswordLink() const override { return u"Cliquez ici pour le réinitialiser"_s; }
    QString resetEmailSent() const override {
        // The sentence is conditional on purpose: it stays true whether or not the address has an
        // account. A plain "un e-mail a été envoyé" would be false for an unknown address, and a
        // separate text for that case would reveal which addresses are registered.
        return u"Si un compte existe pour cette adresse, un e-mail de réinitialisation vient d'y être envoyé."_s;
    }
    QString passwordEmpty() const override { return u"Le mot de passe ne peut pas être vide."_s; }
    QString passwordsDiffer() const override { return u"Les mots de passe ne correspondent pas."_s; }
    QString accountNotReady() const override {
        return u"Votre compte est créé, mais il n'est pas encore prêt. Connectez-vous dans un instant."_s;
    }
    QString brandName() const override { return u"calverin"_s; }
    QString logOut() const override { return u"Se déconnecter"_s; }
    QString correctionWindowTitle() const override { return u"orvane – correction"_s; }
    QString correctionSentence(const QString& word) const override {
        // The word is shown between guillemets exactly as it was selected. arg does not look again
        // at what it has just inserted, so a word that itself contains "%1" appears unchanged.
        return u"La dictée a écrit « %1 ». Saisissez l'orthographe correcte :"_s.arg(word);
    }
    QString correctionDictionary() const override { return u"Dictionnaire"_s; }
    QString correctionFooter() const override {
        return u"Le mot corrigé remplace celui que vous avez sélectionné et rejoint votre dictionnaire : les prochaines dictées l'écriront ainsi, sur l'ordinateur et sur mobile."_s;
    }
    QString correctionCorrect() const override { return u"Corriger"_s; }
    QString correctionSaving() const override { return u"Enregistrement…"_s; }
    QString correctionEmpty() const override { return u"Saisissez l'orthographe correcte du mot."_s; }
    QString correctionFailed() const override {
        return u"Le dictionnaire n'a pas pu être mis à jour. Vérifiez votre connexion Internet."_s;
    }
    QString languageFrench() const override { return u"Français"_s; }
    QString languageDutch() const override { return u"Néerlandais"_s; }
    QString languageGerman() const override { return u"Allemand"_s; }
    QString languageEnglish() const override { return u"Anglais"_s; }
    QString keySpace() const override { return u"Espace"_s; }
    QString keyCtrl() const override { return u"Ctrl"_s; }
    QString keyShift() const override { return u"Shift"_s; }
    QString accountWrongCredentials() const override { return u"E-mail ou mot de passe incorrect."_s; }
    QString accountDisabled() const override { return u"Ce compte est désactivé."_s; }
    QString accountTooManyAttempts() const override {
        return u"Trop de tentatives. Réessayez dans quelques minutes."_s;
    }
    // The code is placed in parentheses without translation, so it can be quoted as it is when
    // asking for help. accountEmailNotSent, accountSessionExpired and accountNotCreated treat
    // their code the same way. An empty code would leave "()" in the sentence.
    QString accountRefused(const QString& code) const override { return u"Connexion refusée ("_s + code + u")."_s; }
    QString accountEmailMissing() const override { return u"Saisissez votre adresse e-mail."_s; }
    QString accountEmailNotSent(const QString& code) const override {
        return u"L'e-mail n'a pas pu être envoyé ("_s + code + u")."_s;
    }
    QString accountSignedOut() const override { return u"Connectez-vous à votre compte orvane."_s; }
    QString accountSessionExpired(const QString& code) const override {
        return u"Votre session a expiré ("_s + code + u"). Reconnectez-vous."_s;
    }
    QString accountOffline() const override { return u"Connexion impossible : vérifiez votre accès à Internet."_s; }
    QString accountEmailInUse() const override { return u"Un compte existe déjà avec cette adresse e-mail."_s; }
    QString accountInvalidEmail() const override { return u"Veuillez entrer une adresse e-mail valide."_s; }
    // The minimum of 6 is written into the sentence and not passed in. Nothing here checks a
    // password, so if the length required at sign-up changes, this text has to be changed by hand
    // along with it.
    QString accountWeakPassword() const override { return u"Le mot de passe doit compter au moins 6 caractères."_s; }
    QString accountNotCreated(const QString& code) const override {
        return u"Création du compte impossible ("_s + code + u")."_s;
    }
    QString accountNotConfigured() const override {
        return u"Cette version d'orvane ne peut pas joindre le service des comptes : elle a été compilée sans la clé d'accès du service."_s;
    }
    QString backendSessionExpired() const override { return u"Session expirée : reconnectez-vous."_s; }
    QString backendAccountNotFound() const override { return u"Compte orvane introuvable."_s; }
    QString backendServerError(int code) const override {
        // QString::number writes plain decimal digits with no grouping, whatever the locale, so
        // 503 gives "Erreur du serveur (503)."
        return u"Erreur du serveur ("_s + QString::number(code) + u")."_s;
    }
    QString errorConnectionRefused() const override {
        // Like the other error texts in this group, this is a complete sentence with its own
        // capital and period. It can therefore be shown alone or passed on as the reason or
        // message of msgError, msgCouldNotStart or msgDictationKept.
        return u"Le serveur a refusé la connexion. Vérifiez votre connexion Internet."_s;
    }
    QString errorServerNotFound() const override {
        return u"Le serveur est introuvable. Vérifiez votre connexion Internet."_s;
    }
    QString errorNoAnswer() const override {
        return u"Le serveur n'a pas répondu à temps. Vérifiez votre connexion Internet."_s;
    }
    QString errorCertificate() const override {
        // This text promises that nothing was sent. It is true only for a failure that comes while
        // the connection is being set up, before any request data goes out, so it must not be
        // reused for later connection errors.
        return u"Le certificat du serveur n'a pas pu être vérifié, rien n'a donc été envoyé. Vérifiez votre connexion Internet."_s;
    }
    QString errorConnectionLost() const override {
        return u"La connexion a été interrompue. Vérifiez votre connexion Internet."_s;
    }
    QString errorNetwork() const override {
        return u"L'échange sur le réseau a échoué. Vérifiez votre connexion Internet."_s;
    }
    QString errorCancelled() const override { return u"L'opération a été annulée."_s; }
    QString errorTookTooLong() const override {
        return u"Cela a pris trop de temps. Vérifiez votre connexion Internet."_s;
    }
    QString errorServiceRefused() const override {
        return u"Le service a refusé la demande. Vérifiez votre connexion Internet."_s;
    }
    QString errorSpeechRefused(int status) const override {
        return u"Le service de reconnaissance vocale a refusé la dictée (%1)."_s.arg(status);
    }
    QString errorNoMicrophone() const override { return u"Aucun micro n'est branché."_s; }
    QString errorMicrophoneUnusable() const override {
        return u"Le micro est inutilisable : il est peut-être débranché ou occupé par un autre programme."_s;
    }
    QString errorClipboardBusy() const override {
        return u"Le presse-papiers est utilisé par un autre programme. Réessayez dans un instant."_s;
    }
    QString errorClipboardUnusable() const override { return u"Le presse-papiers est inutilisable."_s; }
    QString errorNoDisplay() const override {
        // The hint names an X11 session, so the text makes sense only on systems where the display
        // can be reached that way.
        return u"Aucun écran n'est disponible pour afficher orvane (une session X11 est nécessaire)."_s;
    }
    QString errorKeysUnusable() const override {
        return u"Impossible d'envoyer des touches aux autres programmes sur cet écran."_s;
    }
    QString errorSystemRefused() const override { return u"Le système a refusé l'opération."_s; }
    QString errorKeyring() const override {
        return u"Le trousseau du système est inutilisable : la connexion ne peut pas être gardée en sécurité."_s;
    }
    QString errorNotStarted() const override { return u"Une fenêtre d'orvane n'a pas pu s'ouvrir."_s; }
    QString errorDiskFull(const QString& path) const override {
        // The path is inserted as data: a percent sign in a file name is not read as a marker,
        // because arg runs only once on this template. errorFileNotAllowed and errorFile rely on
        // the same thing.
        return u"Le disque est plein : %1 n'a pas pu être écrit."_s.arg(path);
    }
    QString errorFileNotAllowed(const QString& path) const override {
        return u"orvane n'a pas le droit d'utiliser le fichier %1."_s.arg(path);
    }
    QString errorFile(const QString& path) const override {
        return u"Le fichier %1 n'a pas pu être lu ou écrit."_s.arg(path);
    }
    QString errorUnreadableData() const override {
        return u"Des données de forme inattendue ont été reçues ou trouvées."_s;
    }
    QString errorNotNow() const override { return u"Ce n'est pas possible pour le moment."_s; }
    QString errorUnexpected(const QString& detail) const override { return u"Erreur inattendue (%1)."_s.arg(detail); }
    // The problem is one of the lower-case config clauses below, and the period is added here.
    // configNotUtf8 gives "Le fichier config.json est inutilisable : ce n'est pas un texte UTF-8."
    // A clause that ended in its own period would show two.
    QString configUnusable(const QString& problem) const override {
        return u"Le fichier config.json est inutilisable : %1."_s.arg(problem);
    }
    QString configNotUtf8() const override { return u"ce n'est pas un texte UTF-8"_s; }
    QString configNotJson(int line, int column) const override {
        return u"ce n'est pas du JSON valide (ligne %1, colonne %2)"_s.arg(line).arg(column);
    }
    QString configNotObject() const override { return u"il ne contient pas d'objet JSON"_s; }
    // The expected type is meant to be one of the four phrases that follow, which is why they
    // carry their own article. "environment" with configText gives "« environment » doit être du
    // texte", and configUnusable can then wrap that clause. Both strings go in with one call, so a
    // key containing "%2" is not altered.
    QString configWrongType(const QString& key, const QString& expected) const override {
        return u"« %1 » doit être %2"_s.arg(key, expected);
    }
    QString configText() const override { return u"du texte"_s; }
    // The two values stay in English because they are the JSON literals the user has to type in
    // the file.
    QString configTrueOrFalse() const override { return u"true ou false"_s; }
    QString configTextList() const override { return u"une liste de textes"_s; }
    QString configObject() const override { return u"un objet"_s; }
    QString configMissing(const QString& key) const override { return u"« %1 » manque"_s.arg(key); }
    QString configNotAddress(const QString& key) const override {
        return u"« %1 » n'est pas une adresse valide"_s.arg(key);
    }
    QString configUnknownShortcutKey(const QString& key) const override {
        return u"un raccourci nomme une touche inconnue, « %1 »"_s.arg(key);
    }
    QString configUnknownEnvironment(const QString& name) const override {
        // The quoted "environment" is the key as it is spelled in the configuration file, so it
        // must not be translated. Only the name the user gave comes from the parameter.
        return u"« environment » ne nomme aucun environnement connu, « %1 »"_s.arg(name);
    }
    QString configPreviousKept() const override { return u"Les réglages précédents restent en vigueur."_s; }
    QString configShownDefaults() const override {
        // The text speaks of the rows "ci-dessous", so it has to be shown above the settings rows.
        // It also states that two sets of values are in play: the rows show defaults, while
        // dictation goes on with the earlier settings.
        return u"Tant que le fichier n'est pas corrigé, les lignes ci-dessous montrent les valeurs par défaut et la dictée garde ses réglages précédents."_s;
    }
    QString configChoiceWaits(const QString& problem) const override {
        // Here the problem follows a finished sentence, so it must be a full sentence itself, as
        // configUnusable returns, and not one of the bare config clauses. No period is added after
        // it.
        return u"Votre choix est enregistré, mais ne prendra effet qu'une fois le fichier corrigé. %1"_s.arg(problem);
    }

    // --- Settings view ---
    QString settingsVersionAvailable(const QString& version) const override {
        return u"La version %1 est disponible"_s.arg(version);
    }
    QString settingsDownload() const override { return u"Télécharger"_s; }
    QString settingsRecordings() const override { return u"Enregistrements"_s; }
    QString settingsTranscriptionHeader() const override { return u"Réglages de transcription"_s; }
    QString settingsLoading() const override { return u"Chargement…"_s; }
    QString settingsPreferencesUnavailable() const override {
        return u"Les réglages du compte sont indisponibles. Vérifiez votre connexion Internet."_s;
    }
    QString settingsAmountFormat() const override { return u"Format des montants"_s; }
    QString settingsDateFormat() const override { return u"Format des dates"_s; }
    QString settingsGender() const override { return u"Genre pour les accords"_s; }
    QString settingsClosingFormula() const override { return u"Formule de politesse"_s; }
    QString settingsDictionaries() const override { return u"Dictionnaires"_s; }
    QString settingsAutomaticDeletion() const override { return u"Suppression automatique"_s; }
    QString settingsNotSet() const override { return u"Non défini"_s; }
    // The feminine form agrees with a noun such as "formule" or "suppression". A row whose noun is
    // masculine needs "Aucun" and so cannot borrow this text.
    QString settingsNone() const override { return u"Aucune"_s; }
    QString genderFemale() const override { return u"Féminin"_s; }
    QString genderMale() const override { return u"Masculin"_s; }
    QString genderUnspecified() const override { return u"Non précisé"_s; }
    // The four period labels have their durations written out and take no number. A changed or
    // added deletion period therefore needs its own wording here, and a label must be paired with
    // the period it names, or users are misinformed about when recordings disappear.
    QString periodDay() const override { return u"Après 1 jour"_s; }
    QString periodWeek() const override { return u"Après 1 semaine"_s; }
    QString periodTwoWeeks() const override { return u"Après 2 semaines"_s; }
    QString periodMonth() const override { return u"Après 1 mois"_s; }
    QString settingsAccountFooter() const override {
        return u"Ces réglages appartiennent à votre compte : ils s'appliquent aussi à l'application mobile et web. La suppression automatique concerne tous vos enregistrements, texte et audio."_s;
    }
    QString settingsKleosHeader() const override { return u"Kleos"_s; }
    QString settingsKleosFooter() const override {
        return u"Identifiants utilisés par les commandes vocales qui commencent par « Kleos »."_s;
    }
    QString settingsComputerHeader() const override { return u"Cet ordinateur"_s; }
    QString settingsAppLanguage() const override { return u"Langue de l'app"_s; }
    // Comes in two versions, this one naming Windows and settingsSameAsTheSystem for other
    // systems. The choice is left to the caller; this class does not look at the platform. The
    // default microphone labels and the unusable shortcut texts are paired in the same way.
    QString settingsSameAsWindows() const override { return u"Comme Windows"_s; }
    QString settingsSameAsTheSystem() const override { return u"Comme le système"_s; }
    QString settingsShortcut() const override { return u"Raccourci"_s; }
    QString settingsPasteLast() const override { return u"Réinsérer la dernière dictée"_s; }
    QString settingsCorrectWord() const override { return u"Corriger un mot"_s; }
    QString settingsMicrophone() const override { return u"Microphone"_s; }
    QString settingsWindowsMicrophone() const override { return u"Par défaut de Windows"_s; }
    QString settingsTheSystemMicrophone() const override { return u"Par défaut du système"_s; }
    QString settingsReadySound() const override { return u"Son quand le micro écoute"_s; }
    QString settingsYes() const override { return u"Oui"_s; }
    QString settingsNo() const override { return u"Non"_s; }
    QString settingsNoSoundOutput() const override { return u"Aucune sortie audio"_s; }
    QString settingsDictationLanguage() const override { return u"Langue de dictée"_s; }
    QString settingsAutomatic() const override { return u"Automatique"_s; }
    QString settingsTextInsertion() const override { return u"Insertion du texte"_s; }
    QString insertPaste() const override { return u"Coller"_s; }
    QString insertType() const override { return u"Frappe simulée"_s; }
    QString settingsDictationMode() const override { return u"Mode de dictée"_s; }
    QString dictationModeToggle() const override { return u"Démarrer et arrêter"_s; }
    QString dictationModeHold() const override { return u"Maintenir pour parler"_s; }
    QString dictationModeBoth() const override { return u"Appui ou maintien"_s; }
    QString settingsComputerFooter() const override {
        // The footer quotes the labels of settingsPasteLast and settingsCorrectWord word for word
        // and describes the choice named by insertType. If one of those labels is reworded, this
        // paragraph must follow, or it will refer to rows the user cannot find.
        return u"« Réinsérer la dernière dictée » écrit à nouveau votre dernier texte à l'emplacement du curseur. « Corriger un mot » : sélectionnez un mot mal orthographié, appuyez sur le raccourci et tapez l'orthographe correcte ; elle remplace le mot et rejoint votre dictionnaire. Le micro écoute quand les barres de l'indicateur deviennent rouges ; le son le signale aussi. La frappe simulée sert aux programmes et bureaux à distance qui refusent le collage."_s;
    }
    QString settingsLoggedInAs() const override { return u"Vous êtes connecté en tant que :"_s; }
    QString settingsNotSaved() const override {
        return u"Ce réglage n'a pas pu être enregistré. Vérifiez votre connexion Internet."_s;
    }
    QString settingsNotWritten(const QString& reason) const override {
        // The reason ends the message and must bring its own punctuation. With errorDiskFull it
        // closes on that sentence's period: "… sur cet ordinateur : Le disque est plein :
        // config.json n'a pas pu être écrit."
        return u"Ce réglage n'a pas pu être enregistré sur cet ordinateur : %1"_s.arg(reason);
    }
    QString settingsDictionariesUnavailable() const override {
        return u"Les dictionnaires sont indisponibles. Vérifiez votre connexion Internet."_s;
    }
    // One of three prompts, one for each shortcut the user can set: dictation, paste last and
    // correct. They match the three cases told apart in shortcutOwn, so a further kind of shortcut
    // needs a text in both places.
    QString settingsPromptHotkey() const override {
        return u"Appuyez sur le raccourci qui lancera et arrêtera la dictée."_s;
    }
    QString settingsPromptPasteLast() const override {
        return u"Appuyez sur le raccourci qui réinsérera la dernière dictée."_s;
    }
    QString settingsPromptCorrect() const override {
        return u"Appuyez sur le raccourci qui corrigera le mot sélectionné."_s;
    }
    QString settingsFormulaExplanation() const override {
        // The quoted phrases are what the user says aloud in each dictation language, so they stay
        // in Dutch, German and English inside the French sentence. They have to match the phrases
        // that dictation really reacts to. The four languages are those named by languageFrench
        // and its neighbours.
        return u"Ce texte est écrit tel quel, retours à la ligne compris, quand vous dictez « formule de politesse » (en néerlandais « beleefdheidsformule », en allemand « Grußformel », en anglais « closing formula »). Une formule par langue de dictée ; laissez vides celles dont vous n'avez pas besoin."_s;
    }
    QString settingsNoFormula() const override { return u"Aucune formule"_s; }
    QString settingsDictionariesExplanation() const override {
        // Commas and line breaks are announced as the separators between terms. The text must stay
        // in agreement with how the entered list is split, since a user who follows it may use
        // either.
        return u"Noms propres et termes que la dictée doit écrire exactement ainsi, séparés par des virgules ou des retours à la ligne. Ces dictionnaires appartiennent à votre compte : l'application mobile et web les utilise aussi."_s;
    }
    QString settingsNoTerms() const override { return u"Aucun terme"_s; }

    // --- Shortcut dialog ---
    QString shortcutTitle() const override { return u"Raccourci"_s; }
    QString shortcutSave() const override { return u"Enregistrer"_s; }
    QString shortcutUnusableOnWindows() const override {
        // Describes which combinations are accepted but checks nothing, so it must change together
        // with that rule. shortcutUnusableOnTheSystem repeats the same rule and differs only in
        // saying who uses Alt+Maj, so the two have to be edited together.
        return u"Utilisez Ctrl, Alt ou Windows avec une lettre ou Espace, ou une touche de F1 à F12. Pas Alt+Maj seuls : Windows s'en sert pour changer de clavier."_s;
    }
    QString shortcutUnusableOnTheSystem() const override {
        return u"Utilisez Ctrl, Alt ou Windows avec une lettre ou Espace, ou une touche de F1 à F12. Pas Alt+Maj seuls : le système s'en sert pour changer de clavier."_s;
    }
    QString shortcutTaken(const QString& label) const override {
        return u"%1 est déjà utilisé par un autre programme."_s.arg(label);
    }
    // Names which of the program's own shortcuts already holds the combination, unlike
    // shortcutTaken, which blames another program. "F9" with ShortcutUse::pasteLast gives "F9 est
    // déjà le raccourci qui réinsère la dernière dictée."
    QString shortcutOwn(const QString& label, ShortcutUse use) const override {
        switch (use) {
        case ShortcutUse::dictation: return u"%1 est déjà le raccourci qui démarre et arrête la dictée."_s.arg(label);
        case ShortcutUse::pasteLast: return u"%1 est déjà le raccourci qui réinsère la dernière dictée."_s.arg(label);
        // Leaves the switch so that the return below serves this case. That final return also
        // gives every path a value, even for a use outside the listed ones. With no default label,
        // compilers can warn when an enumerator is added and not handled; until it is, it would
        // get the text about correcting a word.
        case ShortcutUse::correct: break;
        }
        return u"%1 est déjà le raccourci qui corrige un mot."_s.arg(label);
    }

    // --- Texts by language page ---
    QString textsDone() const override { return u"OK"_s; }

    // --- Kleos page ---
    QString kleosTitle() const override { return u"Identifiants Kleos"_s; }
    QString kleosUnavailable() const override {
        return u"Les identifiants Kleos sont indisponibles. Vérifiez votre connexion Internet."_s;
    }
    QString kleosApiHeader() const override { return u"API Kleos"_s; }
    QString kleosClientId() const override { return u"ID client"_s; }
    QString kleosClientSecret() const override { return u"Secret client"_s; }
    QString kleosUnchanged() const override { return u"Inchangé"_s; }
    QString kleosApiFooter() const override {
        return u"Obligatoire. Délivré par Wolters Kluwer. Nécessaire pour classer un document et trouver le dossier d'une prestation."_s;
    }
    QString kleosAccountHeader() const override { return u"Compte Kleos (prestations)"_s; }
    QString kleosCountry() const override { return u"Pays"_s; }
    QString kleosLawFirm() const override { return u"Cabinet"_s; }
    QString kleosUserName() const override { return u"Utilisateur"_s; }
    QString kleosPassword() const override { return u"Mot de passe"_s; }
    QString kleosAccountFooter() const override {
        return u"Seulement pour enregistrer des prestations : Orvane se connecte à Kleos en votre nom. Laissez vide si vous classez seulement des documents."_s;
    }
    QString kleosYouHeader() const override { return u"Vous dans Kleos"_s; }
    QString kleosMember() const override { return u"Membre"_s; }
    QString kleosNotChosen() const override { return u"Non choisi"_s; }
    QString kleosAvailableAfterSaving() const override { return u"Disponible après l'enregistrement"_s; }
    QString kleosYouFooter() const override {
        return u"La clé API est commune à tout le cabinet : indiquez qui vous êtes dans Kleos. Vos prestations sont enregistrées à votre nom et vos lettres signées de celui-ci, sauf si vous dictez un autre responsable."_s;
    }
    QString kleosCommandHeader() const override { return u"Langue des commandes"_s; }
    QString kleosLanguage() const override { return u"Langue"_s; }
    QString kleosAppLanguage() const override { return u"Langue de l'app"_s; }
    QString kleosCommandFooter() const override {
        // The limit of 45 seconds appears here and in kleosDictationFooter, and the two texts
        // share out the range: exactly 45 seconds belongs to this one, anything longer to the
        // other. If the limit changes, both sentences must change.
        return u"Les dictées de 45 secondes ou moins sont transcrites dans cette langue, en une à deux secondes."_s;
    }
    QString kleosDictationHeader() const override { return u"Langues de dictée"_s; }
    QString kleosDictationFooter() const override {
        // Spells out the special case of an empty selection: no language checked means that all
        // are recognised, not none. Whoever handles the selection has to keep to that meaning.
        return u"Au-delà de 45 secondes, la langue est reconnue parmi celles cochées. Une dictée dans une langue non cochée serait mal transcrite. Aucune cochée : toutes les langues sont reconnues."_s;
    }
    QString kleosEmailsHeader() const override { return u"E-mails de confirmation"_s; }
    QString kleosRemove() const override { return u"Supprimer"_s; }
    QString kleosAdd() const override { return u"Ajouter"_s; }
    QString kleosEmailsFooter() const override {
        return u"Chaque commande vocale Kleos envoie une confirmation, ou une explication en cas d'échec, à ces adresses."_s;
    }
    QString kleosActivationHeader() const override { return u"Activation"_s; }
    QString kleosVoiceCommands() const override { return u"Commandes vocales Kleos"_s; }
    QString kleosActivationFooter() const override {
        // Describes the switched-off state: a dictation that begins with "Kleos" is then treated
        // as ordinary text. The spoken word is quoted as in settingsKleosFooter and is not to be
        // translated.
        return u"Désactivées, les dictées commençant par « Kleos » sont écrites comme d'habitude et rien n'est envoyé à Kleos."_s;
    }
    QString kleosCheckAndSave() const override { return u"Vérifier et enregistrer"_s; }
    QString kleosChecking() const override { return u"Vérification auprès de Kleos…"_s; }
    QString kleosSavedComplete() const override {
        // Meant for the case where both the API credentials and the Kleos account are in place,
        // since it says that time entries are ready too. When only the API part was verified,
        // kleosSavedApiOnly is the accurate text, and it says what remains to be filled in.
        return u"Identifiants vérifiés. Prestations et documents sont prêts."_s;
    }
    QString kleosSavedApiOnly() const override {
        return u"Identifiants API vérifiés. Les documents sont prêts ; ajoutez votre compte Kleos pour enregistrer des prestations."_s;
    }
    QString kleosSaveFailed() const override {
        return u"Enregistrement impossible. Vérifiez votre connexion Internet."_s;
    }
    QString kleosNewAddressTitle() const override { return u"Saisissez la nouvelle adresse e-mail"_s; }
    QString kleosOk() const override { return u"OK"_s; }

    // --- Recordings ---
    QString recordingsTitle() const override { return u"Enregistrements"_s; }
    QString recordingsRefresh() const override { return u"Actualiser"_s; }
    QString recordingsUnavailable() const override {
        return u"La liste est indisponible. Vérifiez votre connexion Internet."_s;
    }
    QString recordingsEmpty() const override { return u"Aucun enregistrement."_s; }
    QString recordingsCopy() const override { return u"Copier"_s; }
    // The recordings texts use the typographic apostrophe ’, whereas many texts above use the
    // straight one. A search for a French phrase has to allow for both forms.
    QString recordingsMoreActions() const override { return u"Plus d’actions"_s; }
    QString recordingsRename() const override { return u"Renommer"_s; }
    QString recordingsDelete() const override { return u"Supprimer"_s; }
    QString recordingsNoText() const override { return u"Cet enregistrement n’a pas de texte."_s; }
    QString recordingsTextUnreadable() const override {
        return u"Le texte n’a pas pu être lu. Vérifiez votre connexion Internet."_s;
    }
    QString recordingsRenameTitle() const override { return u"Renommer l’enregistrement"_s; }
    QString recordingsRenameFailed() const override {
        return u"L’enregistrement n’a pas pu être renommé. Vérifiez votre connexion Internet."_s;
    }
    QString recordingsDeleteTitle() const override { return u"Supprimer cet enregistrement ?"_s; }
    QString recordingsDeleteText(const QString& name) const override {
        // The name is joined by concatenation, so percent signs in a title have no effect.
        // "Réunion" gives "« Réunion » sera définitivement supprimé…". An empty name would leave
        // empty guillemets; recordingsUntitled has a wording for recordings without a title.
        return u"« "_s + name +
               u" » sera définitivement supprimé, avec son texte et son audio, ici et dans l’application mobile et web."_s;
    }
    QString recordingsDeleteFailed() const override {
        // Says "entièrement" because a deletion covers both text and audio and may stop halfway.
        // Part of the recording may already be gone, so the user is told to try again and not that
        // nothing happened.
        return u"L’enregistrement n’a pas pu être entièrement supprimé. Vérifiez votre connexion Internet, puis réessayez."_s;
    }
    QString recordingLoadingAudio() const override { return u"Chargement de l’audio…"_s; }
    QString recordingAudioUnavailable() const override {
        return u"L’audio de cet enregistrement n’est pas disponible."_s;
    }
    QString recordingPlay() const override { return u"Lire"_s; }
    QString recordingPause() const override { return u"Pause"_s; }
    QString recordingPosition() const override { return u"Position de lecture"_s; }
    QString recordingTranscription() const override { return u"Transcription"_s; }
    QString recordingCopyText() const override { return u"Copier le texte"_s; }
    QString recordingsUntitled() const override { return u"Sans titre"_s; }
};

// Returns the base type, so callers depend only on the interface. The reference points to an
// object that lives until the program exits: callers may keep it, must not delete it, and get the
// same object on each call.
const AppLocalizations& appLocalizationsFr() {
    // Built on the first call and not at program start, so it does not depend on the order in
    // which other global objects are initialised. The language guarantees that this happens once,
    // even if several threads make the first call together. As it is destroyed at exit, objects
    // destroyed after it must not use the texts.
    static const AppLocalizationsFr texts;
    return texts;
}

}  // namespace orvane
