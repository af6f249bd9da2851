/*
 * Builds the screen of a signed-out user and runs its three requests: sign in, sign up and
 * password reset. The constructor lays out both modes at once; _update() then shows or hides the
 * sign-up parts from m_signUpMode, m_busy and the two switches. A request goes through _run(),
 * which sets m_busy, awaits the action and turns its outcome into the message line. Messages are
 * held as functions that yield text, so that _retranslate() can show them again in another
 * language. Awaits go through m_lifetime, so a request that outlives the view ends without
 * touching it.
 */
#include "panel/signin/sign_in_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "cloud/account.h"
#include "cloud/account_exception.h"
#include "cloud/backend.h"
#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "panel/shell/open_in_browser.h"
#include "panel/shell/toggle_switch.h"
#include "panel/shell/version.h"
#include "ui/asset_path.h"
#include "ui/icon_button.h"
#include "ui/link_text.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// An upper limit, not a fixed width: in a narrower window the column shrinks and its labels wrap.
constexpr int columnWidth = 360;
constexpr QSize mainButtonSize{260, 36};
constexpr int fieldHeight = 44;
constexpr int logoSize = 72;

// `lead` and `text` are escaped, `href` is not, so pass a plain fixed word such as "reset", which
// _followLink() then compares. The five values are put in by one arg() call, so a "%1" inside a
// translated text is not replaced in its turn.
QString linkHtml(const QString& lead, const QString& href, const QString& text) {
    return QStringLiteral("<span style=\"color:%1\">%2</span><a href=\"%3\" style=\"color:%4\">%5</a>")
        .arg(palette::secondaryText.name(), lead.toHtmlEscaped(), href, palette::link.name(), text.toHtmlEscaped());
}

// The product's symbol, drawn from its vector image at the screen's own resolution, so that
// it stays sharp at every scaling.
class Logo : public QWidget {
public:
    Logo() : m_image(assetPath(QStringLiteral("symbol.svg"))) { setFixedSize(logoSize, logoSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_image.render(&painter, QRectF(rect()));
    }

private:
    QSvgRenderer m_image;
};

}  // namespace

// The widgets are created without a parent and get one when a layout or card takes them. _link()
// already runs in the initialiser list, which works because it needs nothing but the QWidget base,
// built first. m_confirmationRow stays null until _field() makes it, so _update() must not run
// before that.
SignInView::SignInView(Account& account, WebBrowser& browser, std::function<void()> signedIn, QWidget* parent)
    : QWidget(parent),
      m_account(account),
      m_browser(browser),
      m_signedIn(std::move(signedIn)),
      m_brand(new QLabel),
      m_heading(new QLabel),
      m_email(new QLineEdit),
      m_password(new QLineEdit),
      m_confirmation(new QLineEdit),
      m_confirmationRow(nullptr),
      m_eye(new IconButton(Icons::Icon::eye, QString(), palette::secondaryText)),
      m_acceptances(new Card(Card::formIndent)),
      m_privacyLine(_link()),
      m_agreementLine(_link()),
      m_privacy(new ToggleSwitch),
      m_agreement(new ToggleSwitch),
      m_main(new QPushButton),
      m_messageLabel(new QLabel),
      m_modeLinks(_link()) {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long texts wrap; with the horizontal bar
    // off, there is only vertical scrolling when the window is too low.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(16, 24, 16, 12);
    auto* column = new QWidget;
    column->setMaximumWidth(columnWidth);
    centring->addStretch(1);
    // The huge stretch gives the column nearly the whole width until it reaches its maximum; the
    // two outer stretches then share the rest equally. With 600 pixels inside the margins the
    // column takes 360 and 120 stay free on either side.
    centring->addWidget(column, 1000);
    centring->addStretch(1);
    scroll->setWidget(content);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new Logo, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    m_brand->setFont(palette::font(30, true));
    palette::setColour(*m_brand, QPalette::WindowText, palette::darkBlue);
    m_brand->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_brand);
    layout->addSpacing(20);

    m_heading->setFont(palette::font(17, true));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    layout->addSpacing(12);

    auto* fields = new Card(Card::formIndent);
    fields->add(_field(m_email));
    // These hints guide on-screen keyboards and input methods; they do not check what is typed.
    // signUp() does its own check of the address.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    auto* passwordRow = _field(m_password);
    passwordRow->layout()->addWidget(m_eye);
    // Focus by the Tab key but not by a click, so that showing the password with the mouse leaves
    // the cursor in the field being typed in.
    m_eye->setFocusPolicy(Qt::TabFocus);
    fields->add(passwordRow);
    m_confirmationRow = _field(m_confirmation);
    fields->add(m_confirmationRow);
    layout->addWidget(fields);
    connect(m_eye, &IconButton::clicked, this, [this] { _setHidden(!m_hidden); });
    _setHidden(true);

    // Enter moves on to the next field; in the password field of the sign-in mode it signs in.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    // The mode is read when Enter is pressed, so one connection serves both modes. In sign-up mode
    // the confirmation field has no such handler: the switches still come after it.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_signUpMode)
            m_confirmation->setFocus();
        else
            detach(signIn());
    });

    m_privacyLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_agreementLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_acceptances->add(_acceptance(m_privacyLine, m_privacy));
    m_acceptances->add(_acceptance(m_agreementLine, m_agreement));
    layout->addSpacing(12);
    layout->addWidget(m_acceptances);
    // The main button depends on both switches, so a change of either one works out its state
    // again.
    connect(m_privacy, &ToggleSwitch::toggled, this, [this] { _update(); });
    connect(m_agreement, &ToggleSwitch::toggled, this, [this] { _update(); });

    layout->addSpacing(20);
    m_main->setFixedSize(mainButtonSize);
    m_main->setFont(palette::font(16, true));
    m_main->setCursor(Qt::PointingHandCursor);
    m_main->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { background: %3; color: %4; }")
            .arg(palette::accentBlue.name(), palette::accentBlue.darker(120).name(), palette::chevron.name(),
                 palette::card.name()));
    // The button is disabled while a request runs, and both actions also test m_busy themselves,
    // since they can be called from outside.
    connect(m_main, &QPushButton::clicked, this, [this] { detach(m_signUpMode ? signUp() : signIn()); });
    layout->addWidget(m_main, 0, Qt::AlignHCenter);

    layout->addSpacing(12);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setFont(palette::font(14));
    layout->addWidget(m_messageLabel);
    layout->addSpacing(12);

    m_modeLinks->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_modeLinks);
    // In a tall window the stretch pushes the version line to the bottom; the fixed spacing after
    // it keeps a gap when the content has to scroll.
    layout->addStretch(1);
    layout->addSpacing(24);
    layout->addWidget(new Version(account.environment()));

    // Focus given to the view as a whole lands in the e-mail field.
    setFocusProxy(m_email);
    // A build without the account service's key cannot sign anyone in: say so at once.
    if (account.environment().apiKey().empty())
        _setMessage(liveErrorText(std::make_exception_ptr(AccountException(AccountError::notConfigured))), true);
    // Comes last because it reaches every widget made above, m_confirmationRow included. It also
    // gives the labels, fields and buttons their first texts.
    _retranslate();
}

void SignInView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) _retranslate();
    QWidget::changeEvent(event);
}

// Reads every text again from the current text set.
void SignInView::_retranslate() {
    const AppLocalizations& t = orvane::tr();
    m_brand->setText(t.brandName());
    // One text serves as both placeholder and accessible name, so a screen reader announces what
    // is seen in the empty field.
    const std::pair<QLineEdit*, QString> hints[] = {
        {m_email, t.emailHint()}, {m_password, t.passwordHint()}, {m_confirmation, t.confirmPasswordHint()}};
    for (const auto& [edit, hint] : hints) {
        edit->setPlaceholderText(hint);
        edit->setAccessibleName(hint);
    }
    m_privacyLine->setText(linkHtml(t.privacyLead() + QStringLiteral(" "), QStringLiteral("privacy"), t.privacyLink()));
    m_agreementLine->setText(
        linkHtml(t.agreementLead() + QStringLiteral(" "), QStringLiteral("agreement"), t.agreementLink()));
    // The switches carry no text of their own; without these names a screen reader could not tell
    // the two apart.
    m_privacy->setAccessibleName(t.privacyLead() + QStringLiteral(" ") + t.privacyLink());
    m_agreement->setAccessibleName(t.agreementLead() + QStringLiteral(" ") + t.agreementLink());
    // The state stays as it is; the call is repeated because it also sets the eye button's text in
    // the new language.
    _setHidden(m_hidden);
    // Evaluates the stored message function again, so an error already on screen changes language
    // too.
    _showMessage();
    _update();
}

SignInView::~SignInView() = default;

// Read when _signUpWith() begins to wait, so a change made earlier counts for the next sign-up.
// The defaults, 15 attempts and 2000 ms, multiply to 30 seconds.
void SignInView::setAccountReadyWait(int attempts, std::chrono::milliseconds interval) {
    m_readyAttempts = attempts;
    m_readyInterval = interval;
}

// Returns a row without a parent, which the caller must hand to a card. The field takes all the
// spare width, so a widget added to the row's layout afterwards, as the eye button is, sits at the
// right edge.
QWidget* SignInView::_field(QLineEdit* edit) {
    auto* row = new QWidget;
    row->setMinimumHeight(fieldHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 8, 0);
    layout->setSpacing(4);
    edit->setFrame(false);
    edit->setFont(palette::font(16));
    edit->setMinimumHeight(fieldHeight);
    // Transparent, so that the card's separators show through.
    palette::setColour(*edit, QPalette::Base, Qt::transparent);
    layout->addWidget(edit, 1);
    return row;
}

// The three link lines share this one handler; the address inside the link tells _followLink()
// what to do.
QLabel* SignInView::_link(QWidget* parent) {
    auto* label = new LinkText(parent);
    label->setWordWrap(true);
    label->setFont(palette::font(14));
    connect(label, &QLabel::linkActivated, this, [this](const QString& link) { _followLink(link); });
    return label;
}

// The text takes the spare width and wraps, while the switch keeps its own size beside it.
QWidget* SignInView::_acceptance(QLabel* line, ToggleSwitch* toggle) {
    auto* row = new QWidget;
    row->setMinimumHeight(fieldHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 6, 10, 6);
    layout->setSpacing(10);
    layout->addWidget(line, 1);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// The two documents can be opened even while a request runs, since they change nothing here. The
// test of m_busy comes after them and holds back the links that switch the mode or start a
// request. An unknown address does nothing.
void SignInView::_followLink(const QString& link) {
    if (link == QLatin1String("privacy")) {
        openInBrowser(m_browser, QString::fromStdString(m_account.environment().privacyPolicyAddress()));
        return;
    }
    if (link == QLatin1String("agreement")) {
        openInBrowser(m_browser, QString::fromStdString(m_account.environment().dataProcessingAgreementAddress()));
        return;
    }
    if (m_busy) return;
    if (link == QLatin1String("signUp"))
        switchMode(true);
    else if (link == QLatin1String("signIn"))
        switchMode(false);
    else if (link == QLatin1String("reset"))
        detach(resetPassword());
}

// Does not test m_busy, because _signUpWith() calls it in the middle of its own request;
// _followLink() does that test for the user's clicks.
void SignInView::switchMode(bool signUp) {
    m_signUpMode = signUp;
    _setMessage(nullptr, true);
    _update();
}

// Both password fields change together, so that they can be compared by eye. The button's text
// names what a click will do: "show" while hidden, "hide" while visible.
void SignInView::_setHidden(bool hidden) {
    m_hidden = hidden;
    const auto mode = hidden ? QLineEdit::Password : QLineEdit::Normal;
    m_password->setEchoMode(mode);
    m_confirmation->setEchoMode(mode);
    const AppLocalizations& t = orvane::tr();
    m_eye->setIcon(hidden ? Icons::Icon::eye : Icons::Icon::eyeSlashed, hidden ? t.showPassword() : t.hidePassword());
}

// Stores the function, not its text, so that the message can be evaluated again later. A null
// `text` clears the line.
void SignInView::_setMessage(LiveText text, bool isError) {
    m_messageSource = std::move(text);
    m_messageIsError = isError;
    _showMessage();
}

void SignInView::_showMessage() {
    m_message = m_messageSource ? m_messageSource() : QString();
    m_messageLabel->setText(m_message);
    // An empty label is hidden, so that it takes no room in the column.
    m_messageLabel->setVisible(!m_message.isEmpty());
    palette::setColour(*m_messageLabel, QPalette::WindowText, m_messageIsError ? palette::errorRed : palette::text);
}

// For a refusal the action decides itself. m_refused tells _run() that an action which ended
// without an exception has still failed, so its message must not be replaced by the one for
// success.
void SignInView::_refuse(LiveText text) {
    m_refused = true;
    _setMessage(std::move(text), true);
}

// Shows the screen of the current mode and busy state.
void SignInView::_update() {
    const AppLocalizations& t = orvane::tr();
    m_heading->setText(m_signUpMode ? t.signUpHeading() : t.signInHeading());
    m_confirmationRow->setVisible(m_signUpMode);
    m_acceptances->setVisible(m_signUpMode);
    if (m_signUpMode)
        m_main->setText(m_busy ? t.creatingAccount() : t.createAccount());
    else
        m_main->setText(m_busy ? t.loggingIn() : t.logIn());
    // Signing in needs only that nothing is running. Signing up also needs both switches on: with
    // one on and one off the button stays disabled.
    m_main->setEnabled(!m_busy && (!m_signUpMode || (m_privacy->isChecked() && m_agreement->isChecked())));
    m_privacy->setEnabled(!m_busy);
    m_agreement->setEnabled(!m_busy);
    if (m_signUpMode)
        m_modeLinks->setText(linkHtml(t.alreadyMember(), QStringLiteral("signIn"), t.logInLink()));
    else
        m_modeLinks->setText(linkHtml(t.notMemberYet(), QStringLiteral("signUp"), t.createAnAccount()) +
                             QStringLiteral("<br>") +
                             linkHtml(t.forgotPassword(), QStringLiteral("reset"), t.resetPasswordLink()));
}

// The frame shared by the three actions. `action` and `done` are taken by value, so they live in
// the coroutine for as long as the request does. The caller must have tested m_busy before.
Future<void> SignInView::_run(std::function<Future<void>()> action, LiveText done) {
    m_busy = true;
    m_refused = false;
    _setMessage(nullptr, true);
    _update();
    // Unguarded, the view could be gone here; guarded, this coroutine then simply ends.
    const std::exception_ptr failure = co_await m_lifetime.guard(failureOf(action()));
    // The controls come back before the outcome is shown, so a failed request can be tried again
    // at once. If signedIn() removed the view during the action, the guard has ended the coroutine
    // and nothing from here on runs.
    m_busy = false;
    _update();
    if (!failure) {
        if (!m_refused) _setMessage(std::move(done), false);
        co_return;
    }
    // Rethrown to sort it by type: an account failure ends here as a message, another standard
    // exception is shown and passed on, anything else is passed on without a message.
    try {
        std::rethrow_exception(failure);
    } catch (const AccountException&) {
        _refuse(liveErrorText(failure));
        co_return;
    } catch (const std::exception&) {
        // Not an account failure (the session could not be written, say): the user still
        // learns that it did not work, and the caller gets the failure.
        _refuse(liveErrorText(failure));
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

// The texts are copied at the call, so typing while the request runs does not alter it. They are
// sent as they stand, empty ones included.
Future<void> SignInView::signIn() {
    if (m_busy) return Future<void>::ready();
    return _run([this, email = m_email->text().toStdString(), password = m_password->text().toStdString()] {
        return _signInWith(email, password);
    });
}

Future<void> SignInView::_signInWith(std::string email, std::string password) {
    co_await m_lifetime.guard(m_account.signIn(std::move(email), std::move(password)));
    // Reached only when the account call did not throw. The callback may remove the view, so
    // nothing follows it.
    m_signedIn();
}

Future<void> SignInView::signUp() {
    // The button already requires these conditions; they are tested again for direct calls, which
    // end quietly without a message.
    if (m_busy || !m_signUpMode || !m_privacy->isChecked() || !m_agreement->isChecked()) return Future<void>::ready();
    const QString email = m_email->text();
    // The first check that fails gives the message, and no request is made: "anna" is refused
    // here, while "anna@" passes and is left to the account service to judge.
    if (!email.contains(u'@')) {
        _refuse(liveText(&AppLocalizations::accountInvalidEmail));
        return Future<void>::ready();
    }
    if (m_password->text().isEmpty()) {
        _refuse(liveText(&AppLocalizations::passwordEmpty));
        return Future<void>::ready();
    }
    if (m_confirmation->text() != m_password->text()) {
        _refuse(liveText(&AppLocalizations::passwordsDiffer));
        return Future<void>::ready();
    }
    return _run([this, email = email.toStdString(), password = m_password->text().toStdString()] {
        return _signUpWith(email, password);
    });
}

Future<void> SignInView::_signUpWith(std::string email, std::string password) {
    co_await m_lifetime.guard(m_account.signUp(std::move(email), std::move(password)));
    // A local of the coroutine, so it stays alive across the wait below.
    Backend backend(m_account);
    const bool ready = co_await m_lifetime.guard(backend.newAccountReady(m_readyAttempts, m_readyInterval));
    if (ready) {
        m_signedIn();
        co_return;
    }
    // Signing in a moment later completes what the backend has not finished yet.
    m_account.signOut();
    // The mode is switched first because switchMode() clears the message; the other way round the
    // reason would vanish at once. The e-mail and password stay in their fields, ready for signing
    // in.
    switchMode(false);
    _refuse(liveText(&AppLocalizations::accountNotReady));
}

// The one action with a message for success, since nothing else on the screen would show that it
// worked. The address is not checked before it is sent.
Future<void> SignInView::resetPassword() {
    if (m_busy) return Future<void>::ready();
    return _run([this, email = m_email->text().toStdString()] { return _resetFor(email); },
                liveText(&AppLocalizations::resetEmailSent));
}

Future<void> SignInView::_resetFor(std::string email) {
    co_await m_lifetime.guard(m_account.sendPasswordReset(std::move(email)));
}

}  // namespace orvane
