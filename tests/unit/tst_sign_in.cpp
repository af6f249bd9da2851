// The sign-in view against the local stand-in over HTTP, and the window's choice of its root
// view as the account signs in and out.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cloud/account.h"
#include "cloud/account_exception.h"
#include "l10n/l10n.h"
#include "panel/settings/settings_view.h"
#include "panel/shell/navigator.h"
#include "panel/shell/panel.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/toggle_switch.h"
#include "panel/signin/sign_in_view.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/fake/fake_web_browser.h"
#include "support/local_cloud.h"
#include "support/test_support.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/rebuild_all.h"

using namespace orvane;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Drives a SignInView through its fields, switches, links and buttons while a real Account talks
// to a local cloud over HTTP, then checks the message, the busy state, the requests that arrived
// and the account's own state. Each test gets a new folder, keyring, account and view, while the
// cloud and its one known user last for the whole run. The view reports success through a callback
// that counts in signedIn. Later tests put the account into a Panel and check which root view it
// shows, or render that panel to image files on request.
const std::string knownEmail = "ann@example.com";
const std::string knownPassword = "secret1";

// Turns the short key in a row into the message of the current language. The map is built on each
// call, so it follows a change of language, and at() throws on a key that is not listed, so a
// misspelt row cannot pass.
QString text(const char* name) {
    const AppLocalizations& t = orvane::tr();
    const std::map<std::string, QString> texts{
        {"", QString()},
        {"wrong", t.accountWrongCredentials()},
        {"offline", t.accountOffline()},
        {"invalidEmail", t.accountInvalidEmail()},
        {"passwordEmpty", t.passwordEmpty()},
        {"passwordsDiffer", t.passwordsDiffer()},
        {"weak", t.accountWeakPassword()},
        {"inUse", t.accountEmailInUse()},
        {"resetSent", t.resetEmailSent()},
        {"emailMissing", t.accountEmailMissing()},
    };
    return texts.at(name);
}

}  // namespace

// The view works on references to the account and the browser, so it has to go before either is
// replaced: cleanup() drops it after each test, and init() then builds the new account first and
// the view last.
class TestSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<QTemporaryDir> data;
    // Shared because some tests build a second Account on the same keyring.
    std::shared_ptr<FakeSecretProtector> keyring;
    std::unique_ptr<Account> account;
    FakeWebBrowser browser;
    FakePlatform fakes;
    std::unique_ptr<SignInView> view;
    // How often the view has called back to say that somebody signed in.
    int signedIn = 0;

    std::unique_ptr<SignInView> makeView(Account& a) {
        auto v = std::make_unique<SignInView>(a, browser, [this] { ++signedIn; });
        // 40 steps of 50 ms give a new account about two seconds to be set up; tests that need a
        // shorter wait set their own.
        v->setAccountReadyWait(40, 50ms);
        v->resize(400, 700);
        // Without this, isVisible() would be false for the children whatever the view had decided
        // about them.
        v->show();
        return v;
    }
    // Counts only requests to the account service, so calls to other services do not disturb the
    // numbers.
    int identityRequests() { return static_cast<int>(cloud->requests("/identitytoolkit.googleapis.com").size()); }
    // Writes all three fields, the confirmation even while it is hidden; leaving that argument out
    // empties the field.
    void fill(const std::string& email, const std::string& password, const std::string& confirmation = {}) {
        view->emailField()->setText(QString::fromStdString(email));
        view->passwordField()->setText(QString::fromStdString(password));
        view->confirmationField()->setText(QString::fromStdString(confirmation));
    }
    // A click toggles, so a switch that is already on is left alone; clicking it again would
    // withdraw the consent and disable the button.
    void acceptBoth() {
        if (!view->privacySwitch()->isChecked()) view->privacySwitch()->click();
        if (!view->agreementSwitch()->isChecked()) view->agreementSwitch()->click();
    }

private slots:
    void initTestCase() {
        cloud = std::make_unique<test::LocalCloud>();
        // Created once, although tests throughout the run sign in with it: the reset in init() has
        // to leave this user in place.
        cloud->createUser(knownEmail, knownPassword);
        useLanguage("en");
    }
    void init() {
        cloud->reset();
        data = std::make_unique<QTemporaryDir>();
        keyring = std::make_shared<FakeSecretProtector>("alice");
        // The folder is new and holds no session, so the account starts signed out.
        account = std::make_unique<Account>(Environment::named("local"), fs::path(data->path().toStdString()), keyring);
        browser.opened.clear();
        signedIn = 0;
        view = makeView(*account);
        // Comes last, so that anything sent while the account and the view were built is not
        // counted.
        cloud->clearRequests();
    }
    void cleanup() { view.reset(); }

    // Every action as the user starts it, with what the account answers: the message, its
    // colour, whether a request went out, and the fields left as typed.
    void actions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("signedIn");
        const QString known = QString::fromStdString(knownEmail);
        const QString pass = QString::fromStdString(knownPassword);
        QTest::newRow("sign in") << "signIn" << known << pass << ""
                                 << "" << false << true << 1;
        // A wrong password and an unknown address give the same message, so the answer does not
        // tell whether an address has an account.
        QTest::newRow("sign in, wrong password") << "signIn" << known << "nope!!"
                                                 << ""
                                                 << "wrong" << true << true << 0;
        QTest::newRow("sign in, unknown address") << "signIn"
                                                  << "who@example.com" << pass << ""
                                                  << "wrong" << true << true << 0;
        // Signing in does not check the form of the address first: the request goes out and its
        // refusal reads like wrong credentials.
        QTest::newRow("sign in, malformed address") << "signIn"
                                                    << "ann@" << pass << ""
                                                    << "wrong" << true << true << 0;
        // The cloud drops the connection but has still recorded the request, hence sent is true.
        QTest::newRow("sign in, offline") << "signIn offline" << known << pass << ""
                                          << "offline" << true << true << 0;
        // An address without @ is refused by the view itself, before any request.
        QTest::newRow("sign up, no @") << "signUp"
                                       << "new.example.com"
                                       << "secret2"
                                       << "secret2"
                                       << "invalidEmail" << true << false << 0;
        QTest::newRow("sign up, empty password") << "signUp"
                                                 << "new@example.com"
                                                 << ""
                                                 << ""
                                                 << "passwordEmpty" << true << false << 0;
        // The confirmation is compared exactly: one trailing space makes it differ.
        QTest::newRow("sign up, confirmation differs") << "signUp"
                                                       << "new@example.com"
                                                       << "secret2"
                                                       << "secret2 "
                                                       << "passwordsDiffer" << true << false << 0;
        // This address has an @ and so passes the view's own check; the service refuses it, and
        // the message is the same as for the local refusal.
        QTest::newRow("sign up, malformed address") << "signUp"
                                                    << "new@"
                                                    << "secret2"
                                                    << "secret2"
                                                    << "invalidEmail" << true << true << 0;
        // The view only asks for a password that is not empty; that abc is too weak comes from the
        // service.
        QTest::newRow("sign up, weak password") << "signUp"
                                                << "new@example.com"
                                                << "abc"
                                                << "abc"
                                                << "weak" << true << true << 0;
        QTest::newRow("sign up, address taken") << "signUp" << known << "secret2"
                                                << "secret2"
                                                << "inUse" << true << true << 0;
        QTest::newRow("sign up") << "signUp"
                                 << "new@example.com"
                                 << "secret2"
                                 << "secret2"
                                 << "" << false << true << 1;
        QTest::newRow("reset") << "reset" << known << ""
                               << ""
                               << "resetSent" << false << true << 0;
        // Reads exactly like a reset for a known address.
        QTest::newRow("reset, unknown address") << "reset"
                                                << "who@example.com"
                                                << ""
                                                << ""
                                                << "resetSent" << false << true << 0;
        // Unlike signing up, a reset sends even an empty address and words the message from the
        // answer.
        QTest::newRow("reset, empty address") << "reset"
                                              << ""
                                              << ""
                                              << ""
                                              << "emailMissing" << true << true << 0;
        QTest::newRow("reset, malformed address") << "reset"
                                                  << "x@"
                                                  << ""
                                                  << ""
                                                  << "emailMissing" << true << true << 0;
    }
    void actions() {
        QFETCH(QString, action);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(bool, isError);
        QFETCH(bool, sent);
        QFETCH(int, signedIn);
        fill(email.toStdString(), password.toStdString(), confirmation.toStdString());
        if (action == "signUp") {
            QTest::mouseClick(view->modeLinks(), Qt::LeftButton);  // a click beside the links does nothing
            QVERIFY(!view->signUpMode());
            // The signal is emitted by hand with the link's target, because where a link lies
            // inside the label depends on font and language.
            emit view->modeLinks()->linkActivated("signUp");
            QVERIFY(view->signUpMode());
            // The main button is disabled in the sign-up mode until both switches are on.
            acceptBoth();
        }
        // Set just before the action, so nothing earlier is hit by it.
        if (action == "signIn offline") cloud->fault({{"path", "/identitytoolkit.googleapis.com"}, {"drop", true}});
        if (action == "reset")
            emit view->modeLinks()->linkActivated("reset");
        else
            QTest::mouseClick(view->mainButton(), Qt::LeftButton);
        // Refusals made by the view are over by now and skip this block; an action that sent a
        // request is normally still waiting here.
        if (view->busy()) {  // while the request runs
            QVERIFY(!view->mainButton()->isEnabled());
            if (action != "reset") {
                const AppLocalizations& t = orvane::tr();
                QCOMPARE(view->mainButton()->text(), view->signUpMode() ? t.creatingAccount() : t.loggingIn());
            }
            // The old message goes when an action starts, not when its answer comes.
            QVERIFY(view->message().isEmpty());
        }
        QVERIFY(test::waitUntil([&] { return !view->busy(); }, 15s));
        QCOMPARE(view->message(), text(message.toUtf8().constData()));
        // An empty label is hidden, so it takes no room in the view.
        QCOMPARE(view->messageLabel()->isVisible(), !view->message().isEmpty());
        if (!view->message().isEmpty()) QCOMPARE(view->messageIsError(), isError);
        QCOMPARE(identityRequests() > 0, sent);
        // The fetched signedIn hides the member of the same name, hence this->.
        QCOMPARE(this->signedIn, signedIn);
        // The callback and the account have to agree: a callback without a session, or a session
        // without a callback, fails here.
        QCOMPARE(account->signedIn(), signedIn == 1);
        QCOMPARE(view->emailField()->text(), email);
        QCOMPARE(view->passwordField()->text(), password);
        QVERIFY(view->mainButton()->isEnabled());
        QCOMPARE(view->mainButton()->text(), view->signUpMode() ? orvane::tr().createAccount() : orvane::tr().logIn());
    }

    // A new account the backend has not set up within the wait: signed out again, back in the
    // sign-in mode with a message; signing in a moment later completes it.
    void newAccountNotReady() {
        // The backend needs 1500 ms for the new account, far more than the two steps of 50 ms that
        // the view waits.
        cloud->script("signup.setupDelayMs", 1500);
        view->setAccountReadyWait(2, 50ms);
        view->switchMode(true);
        acceptBoth();
        fill("late@example.com", "secret2", "secret2");
        test::await(view->signUp());
        QVERIFY(!account->signedIn());
        // Signing up had already created a session, so undoing it has to remove the stored file as
        // well; otherwise the next start would find the account signed in.
        QVERIFY(!fs::exists(account->sessionFile()));
        QVERIFY(!view->signUpMode());
        QCOMPARE(view->message(), orvane::tr().accountNotReady());
        QVERIFY(view->messageIsError());
        QCOMPARE(signedIn, 0);
        // Longer than the 1500 ms of setup, so the account is ready when signing in is tried.
        QTest::qWait(1600);
        // Uses the address and password still in the fields, which the failed sign-up left as
        // typed.
        test::await(view->signIn());
        QCOMPARE(signedIn, 1);
        QVERIFY(account->signedIn());
    }

    // Enter moves on from field to field; only in the sign-in mode does the password field
    // sign in.
    void enterKeys() {
        // hasFocus() is true only inside the active window.
        QApplication::setActiveWindow(view.get());
        // The wrong password keeps the view signed out at the end, with a message to check.
        fill(knownEmail, "wrong-one", "");
        view->emailField()->setFocus();
        QTest::keyClick(view->emailField(), Qt::Key_Return);
        QVERIFY(view->passwordField()->hasFocus());

        view->switchMode(true);
        // With both switches on the button is enabled, so a Return that sends nothing is due to
        // the key handling and not to a disabled button.
        acceptBoth();
        QTest::keyClick(view->passwordField(), Qt::Key_Return);
        QVERIFY(view->confirmationField()->hasFocus());
        QVERIFY(!view->busy());
        QTest::keyClick(view->confirmationField(), Qt::Key_Return);
        QVERIFY(!view->busy());
        QCOMPARE(identityRequests(), 0);

        view->switchMode(false);
        QTest::keyClick(view->passwordField(), Qt::Key_Return);
        QVERIFY(view->busy());
        QTest::keyClick(view->passwordField(), Qt::Key_Return);  // nothing more while busy
        QVERIFY(test::waitUntil([&] { return !view->busy(); }));
        // One request for two presses of Return: the second fell into the busy time.
        QCOMPARE(identityRequests(), 1);
        QCOMPARE(view->message(), orvane::tr().accountWrongCredentials());
    }

    // Modes keep what was typed and the switches; the button waits for both switches; the
    // mode links and switches do nothing while busy; the eye shows and hides both fields.
    void modesSwitchesAndEye() {
        fill("x", "p1", "p2");
        test::await(view->signIn());
        QVERIFY(!view->message().isEmpty());
        // Changing the mode clears the message, which belonged to the action of the other mode.
        emit view->modeLinks()->linkActivated("signUp");
        QVERIFY(view->message().isEmpty());
        QCOMPARE(view->emailField()->text(), QString("x"));
        QVERIFY(view->confirmationField()->isVisible());
        QVERIFY(!view->mainButton()->isEnabled());
        view->privacySwitch()->click();
        QVERIFY(!view->mainButton()->isEnabled());
        view->agreementSwitch()->click();
        QVERIFY(view->mainButton()->isEnabled());
        // The button follows the switches both ways: taking back one consent disables it again.
        view->privacySwitch()->click();
        QVERIFY(!view->mainButton()->isEnabled());
        // Called directly, past the disabled button, so signUp() has to check the consent itself.
        test::await(view->signUp());  // refused without a word: the button is off
        // The one request is still the sign-in from the start of the test.
        QCOMPARE(identityRequests(), 1);
        // Turned on again, so that both are on for the change of mode and the sign-up below.
        view->privacySwitch()->click();

        emit view->modeLinks()->linkActivated("signIn");
        QVERIFY(!view->confirmationField()->isVisible());
        emit view->modeLinks()->linkActivated("signUp");
        QVERIFY(view->privacySwitch()->isChecked() && view->agreementSwitch()->isChecked());
        QCOMPARE(view->confirmationField()->text(), QString("p2"));

        // Holds the answer back for 400 ms, so the checks below run while the view is busy.
        cloud->fault({{"path", "/identitytoolkit.googleapis.com"}, {"delayMs", 400}});
        fill("y@example.com", "secret2", "secret2");
        QTest::mouseClick(view->mainButton(), Qt::LeftButton);
        QVERIFY(view->busy());
        QVERIFY(!view->privacySwitch()->isEnabled());
        // click() does nothing on a disabled button, so the switch stays on.
        view->privacySwitch()->click();
        QVERIFY(view->privacySwitch()->isChecked());
        // An emitted signal reaches the view whatever the label's state, so the view itself has to
        // ignore it while busy.
        emit view->modeLinks()->linkActivated("signIn");
        QVERIFY(view->signUpMode());
        QVERIFY(test::waitUntil([&] { return !view->busy(); }));

        emit view->privacyLine()->linkActivated("privacy");
        emit view->agreementLine()->linkActivated("agreement");
        QCOMPARE(browser.opened.size(), std::size_t(2));
        // The pages opened come from the account's environment, not from the link text.
        QCOMPARE(browser.opened[0], account->environment().privacyPolicyAddress());
        QCOMPARE(browser.opened[1], account->environment().dataProcessingAgreementAddress());

        // Both fields start hidden and one eye button changes them together; its tip names what
        // the next click will do.
        QCOMPARE(view->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(view->eyeButton()->toolTip(), orvane::tr().showPassword());
        view->eyeButton()->click();
        QCOMPARE(view->passwordField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(view->confirmationField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(view->eyeButton()->toolTip(), orvane::tr().hidePassword());
    }

    // The view removed while its request runs: nothing is applied to it afterwards.
    void viewRemovedWhileBusy_data() {
        QTest::addColumn<bool>("signingUp");
        QTest::newRow("signing in") << false;
        QTest::newRow("waiting for the new account") << true;
    }
    void viewRemovedWhileBusy() {
        QFETCH(bool, signingUp);
        if (signingUp) {
            // 800 ms is well within the two seconds the view would wait, so a view left alive
            // would report success.
            cloud->script("signup.setupDelayMs", 800);
            view->switchMode(true);
            acceptBoth();
            fill("gone@example.com", "secret2", "secret2");
            QTest::mouseClick(view->mainButton(), Qt::LeftButton);
            // The account is signed in before the backend has finished, so the view is removed in
            // its second stage of waiting.
            QVERIFY(test::waitUntil([&] { return account->signedIn(); }));  // now waiting for the backend
        } else {
            cloud->fault({{"path", "/identitytoolkit.googleapis.com"}, {"delayMs", 400}});
            fill(knownEmail, knownPassword);
            QTest::mouseClick(view->mainButton(), Qt::LeftButton);
        }
        QVERIFY(view->busy());
        view.reset();
        // Outlasts both the 400 ms answer and the 800 ms setup, so a late continuation would run
        // inside this test.
        QTest::qWait(1200);
        // The callback belongs to this test object, which outlives the view, so a stray call would
        // show in the count.
        QCOMPARE(signedIn, 0);
    }

    // A failure that is not the account's (here the session cannot be written) still ends
    // the busy state with a message.
    void otherFailuresAreShown() {
        const QString blocker = data->filePath("file");
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the account uses its path.
        std::ofstream(blocker.toStdString()) << "x";
        // A regular file stands where the folder would have to be, so the data folder cannot be
        // created below it.
        Account blocked(Environment::named("local"), fs::path(blocker.toStdString()) / "data", keyring);
        view = makeView(blocked);
        fill(knownEmail, knownPassword);
        // The exception still reaches the caller through the future, and the view has shown its
        // message as well.
        QVERIFY_THROWS_EXCEPTION(std::exception, test::await(view->signIn()));
        QVERIFY(!view->busy());
        QVERIFY(view->messageIsError());
        QVERIFY(!view->message().isEmpty());
        QCOMPARE(signedIn, 0);
    }

    // A change of language redraws the view at once: its texts, the hints and the message
    // already shown; the fields and the mode stay.
    void languageChangeRedraws() {
        fill(knownEmail, "wrong");
        test::await(view->signIn());
        view->switchMode(true);
        // x differs from the password wrong, so the sign-up below is refused in the view with a
        // message that has a known translation.
        view->confirmationField()->setText("x");
        acceptBoth();
        test::await(view->signUp());
        const QString english = view->message();
        useLanguage("de");
        // useLanguage() only changes the language; this call makes the open view take up the new
        // texts.
        rebuildAll();
        const AppLocalizations& de = lookupAppLocalizations("de");
        QCOMPARE(view->mainButton()->text(), de.createAccount());
        QCOMPARE(view->message(), de.passwordsDiffer());
        // Rules out a pass where both languages happen to share the wording.
        QVERIFY(view->message() != english);
        QCOMPARE(view->emailField()->placeholderText(), de.emailHint());
        // The line holds a link and is rich text, so the translated words appear in it in escaped
        // form.
        QVERIFY(view->privacyLine()->text().contains(de.privacyLink().toHtmlEscaped()));
        QCOMPARE(view->emailField()->text(), QString::fromStdString(knownEmail));
        QVERIFY(view->signUpMode());
        useLanguage("en");
        rebuildAll();
        QCOMPARE(view->mainButton()->text(), orvane::tr().createAccount());
    }

    // A build without the account service's key says so before anyone types, and sends nothing.
    void buildWithoutKey() {
        const Environment production = Environment::named("production");
        if (!production.apiKey().empty()) QSKIP("this build has the production key");
        Account unconfigured(production, fs::path(data->path().toStdString()) / "production", keyring);
        view = makeView(unconfigured);
        const QString expected = orvane::errorText(AccountException(AccountError::notConfigured));
        // Already there when the view is built; the attempt below leaves it unchanged.
        QCOMPARE(view->message(), expected);
        QVERIFY(view->messageIsError());
        fill(knownEmail, knownPassword);
        test::await(view->signIn());
        QCOMPARE(view->message(), expected);
        QVERIFY(!view->busy());
        QCOMPARE(signedIn, 0);
        // The account refuses by itself too, so callers other than the view get the same error.
        QVERIFY_THROWS_EXCEPTION(AccountException, test::await(unconfigured.sendPasswordReset(knownEmail)));
    }

    // The window's root view follows the account: sign-in, then the correction view when a
    // word was given (else the settings view), and sign-in again after logging out.
    void panelFollowsTheAccount() {
        // The panel makes its own sign-in view, so the one from init() is not needed.
        view.reset();
        for (bool correcting : {false, true}) {
            // Each pass has to start at the sign-in view, whatever the one before it left.
            account->signOut();
            int corrections = 0;
            // The word selects the view after signing in, and the function builds the correction
            // view for it; without a word the function is not called.
            Panel panel(*account, correcting ? std::optional<QString>("Kleos") : std::nullopt, fakes.platform,
                        [&](Account&, const QString& word) -> QWidget* {
                            ++corrections;
                            return new QLabel(word);
                        });
            // Without animation the new root view is in place at once and panel.view() can be
            // checked straight away.
            panel.navigator()->setAnimated(false);
            panel.resize(1000, 600);
            panel.show();
            QApplication::processEvents();
            // In a window 1000 wide the column keeps to its limit and sits in the middle.
            QVERIFY(panel.navigator()->width() <= Panel::maxColumnWidth);
            QCOMPARE(panel.navigator()->geometry().center().x(), panel.rect().center().x());
            auto* signIn = qobject_cast<SignInView*>(panel.view());
            QVERIFY(signIn);
            signIn->emailField()->setText(QString::fromStdString(knownEmail));
            signIn->passwordField()->setText(QString::fromStdString(knownPassword));
            test::await(signIn->signIn());
            // Lets the panel finish the exchange of its root view. The pointer signIn is not used
            // from here on, because that view has been replaced.
            QApplication::processEvents();
            if (correcting) {
                QCOMPARE(corrections, 1);
                QCOMPARE(qobject_cast<QLabel*>(panel.view())->text(), QString("Kleos"));
                // The label made above has no button to log out with, so the rest applies to the
                // settings view only.
                continue;
            }
            QVERIFY(qobject_cast<SettingsView*>(panel.view()));
            QCOMPARE(panel.view()->findChild<ElidedLabel*>("email")->text(), QString::fromStdString(knownEmail));
            QTest::mouseClick(panel.view()->findChild<QPushButton*>("logOut"), Qt::LeftButton);
            // Logging out takes effect within the click, without a wait.
            QVERIFY(!account->signedIn());
            QVERIFY(qobject_cast<SignInView*>(panel.view()));
        }
    }

    // Renders the view in both modes and with a message in every language at 1x and 2x when
    // ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        // Skipped in ordinary runs: the pictures are for a person to look at, and nothing here
        // compares them.
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the sign-in view");
        QDir().mkpath(out);
        applyPanelLook();
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (double ratio : {1.0, 1.5, 2.0}) {
                // No word is given, so the function for the correction view can stay empty.
                Panel panel(*account, std::nullopt, fakes.platform, {});
                panel.navigator()->setAnimated(false);
                panel.resize(400, 620);
                panel.show();
                auto* v = qobject_cast<SignInView*>(panel.view());
                const auto save = [&](const QString& name) {
                    QApplication::processEvents();
                    // The image has the physical size: 400 x 620 at 1.5 is 600 x 930 pixels. The
                    // ratio set on it next makes render() scale the drawing up to fill them.
                    QImage image(panel.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    panel.render(&image);
                    // The first arg() fills three places and the second the ratio, giving names
                    // like signin_login_de_1.5x.png.
                    image.save(QString("%1/signin_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                save("login");
                // Busy: the answer held back while the picture is taken.
                cloud->fault({{"path", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword"},
                              {"delayMs", 400},
                              {"times", 1}});
                v->emailField()->setText(QString::fromStdString(knownEmail));
                // Has to be wrong: a successful sign-in would make the panel replace its root
                // view, and v would point to a view that is gone.
                v->passwordField()->setText("wrong");
                // The future is kept while the picture is taken and awaited afterwards, so no
                // request is left running into the next picture.
                Future<void> busy = v->signIn();
                save("login_busy");
                test::await(std::move(busy));
                v->emailField()->setText("ann@example.com");
                v->passwordField()->setText("wrong");
                test::await(v->signIn());
                save("login_error");
                v->switchMode(true);
                v->privacySwitch()->click();
                v->agreementSwitch()->click();
                // Differs from the password, so the error appears without a request.
                v->confirmationField()->setText("other");
                test::await(v->signUp());
                save("signup_error");
                // Lower than its content: the scroll bar shows.
                panel.resize(400, 460);
                save("signup_scroll");
            }
        }
        // The language is shared by the whole program, so it goes back to the one set at the
        // start.
        useLanguage("en");
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
