#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/future.h"
#include "l10n/l10n.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Account;
class Card;
class IconButton;
class ToggleSwitch;
class WebBrowser;

// The screen of a signed-out user: sign in, create an account (after accepting the privacy
// policy and the data-processing agreement) or ask for a password-reset e-mail. On success
// it calls `signedIn`. One request at a time: while it runs the main button shows what is
// happening and the links and switches do nothing. A request still running when the view is
// removed completes without touching it.
class SignInView : public QWidget {
    Q_OBJECT
public:
    SignInView(Account& account, WebBrowser& browser, std::function<void()> signedIn, QWidget* parent = nullptr);
    ~SignInView() override;

    // The three actions. Each ends once its request has ended (at once when refused or
    // busy); account failures become the message line, any other failure is also passed on.
    Future<void> signIn();
    Future<void> signUp();
    Future<void> resetPassword();
    // Sign-up mode (true) or sign-in mode; clears the message, keeps the fields.
    void switchMode(bool signUp);

    // How long a new account may take to be set up by the backend.
    void setAccountReadyWait(int attempts, std::chrono::milliseconds interval);

    bool signUpMode() const { return m_signUpMode; }
    bool busy() const { return m_busy; }
    bool passwordHidden() const { return m_hidden; }
    const QString& message() const { return m_message; }
    bool messageIsError() const { return m_messageIsError; }

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmationField() const { return m_confirmation; }
    IconButton* eyeButton() const { return m_eye; }
    ToggleSwitch* privacySwitch() const { return m_privacy; }
    ToggleSwitch* agreementSwitch() const { return m_agreement; }
    QPushButton* mainButton() const { return m_main; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // The link lines; a link's address names what it does ("signIn", "signUp", "reset",
    // "privacy", "agreement").
    QLabel* modeLinks() const { return m_modeLinks; }
    QLabel* privacyLine() const { return m_privacyLine; }
    QLabel* agreementLine() const { return m_agreementLine; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Future<void> _run(std::function<Future<void>()> action, LiveText done = nullptr);
    void _refuse(LiveText text);
    Future<void> _signInWith(std::string email, std::string password);
    Future<void> _signUpWith(std::string email, std::string password);
    Future<void> _resetFor(std::string email);
    void _followLink(const QString& link);
    void _setMessage(LiveText text, bool isError);
    void _showMessage();
    void _retranslate();
    void _setHidden(bool hidden);
    void _update();

    QWidget* _field(QLineEdit* edit);
    QLabel* _link(QWidget* parent = nullptr);
    QWidget* _acceptance(QLabel* line, ToggleSwitch* toggle);

    Account& m_account;
    WebBrowser& m_browser;
    std::function<void()> m_signedIn;
    int m_readyAttempts = 15;
    std::chrono::milliseconds m_readyInterval{2000};

    bool m_hidden = true;
    bool m_busy = false;
    LiveText m_messageSource;
    QString m_message;
    bool m_messageIsError = true;
    bool m_refused = false;  // the running action has shown a refusal of its own
    bool m_signUpMode = false;

    QLabel* m_brand;
    QLabel* m_heading;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QWidget* m_confirmationRow;
    IconButton* m_eye;
    Card* m_acceptances;
    QLabel* m_privacyLine;
    QLabel* m_agreementLine;
    ToggleSwitch* m_privacy;
    ToggleSwitch* m_agreement;
    QPushButton* m_main;
    QLabel* m_messageLabel;
    QLabel* m_modeLinks;
    Lifetime m_lifetime;  // last: dies first, so requests still running see the view gone
};

}  // namespace orvane
