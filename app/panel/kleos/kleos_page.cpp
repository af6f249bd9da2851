#include "panel/kleos/kleos_page.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "cloud/backend_exception.h"
#include "l10n/l10n.h"
#include "panel/kleos/add_address_dialog.h"
#include "panel/kleos/add_line.h"
#include "panel/kleos/address_line.h"
#include "panel/kleos/choice_control.h"
#include "panel/kleos/tick_mark.h"
#include "panel/shell/card.h"
#include "panel/shell/choose.h"
#include "panel/shell/footer.h"
#include "panel/shell/form_row.h"
#include "panel/shell/header.h"
#include "panel/shell/toggle_switch.h"
#include "ui/busy_spinner.h"
#include "ui/palette.h"

namespace orvane {

namespace {

constexpr QSize saveButtonSize{300, 36};

// The end of `work`, its value dropped.
template <class T>
Future<void> completion(Future<T> work) {
    // Waiting here passes a failure of the work on to failureOf; the caller keeps its own future
    // and reads the value from that afterwards.
    co_await work;
}

// The first match wins. A key that is not among the options is its own label: a stored country XX
// missing from the list shows as XX, not as an empty line.
QString labelOf(const std::vector<ChoiceSheet::Option>& options, const QString& key) {
    for (const auto& option : options)
        if (option.key == key) return option.label;
    return key;
}

std::vector<ChoiceSheet::Option> countryOptions() {
    std::vector<ChoiceSheet::Option> options;
    for (const auto& [code, name] : kleosCountries())
        options.push_back({code, QStringLiteral("%1 (%2)").arg(name, code)});
    return options;
}

std::vector<ChoiceSheet::Option> memberOptions(const PlainValue& settings) {
    std::vector<ChoiceSheet::Option> options{{QString(), orvane::tr().kleosNotChosen()}};
    for (auto& member : KleosForm::members(settings)) options.push_back(std::move(member));
    return options;
}

// The empty key in front stands for no chosen language. Polish is left out here, while the
// dictation section offers the whole of kleosLanguages().
std::vector<ChoiceSheet::Option> commandLanguageOptions() {
    std::vector<ChoiceSheet::Option> options{{QString(), orvane::tr().kleosAppLanguage()}};
    for (const auto& [code, name] : kleosLanguages())
        if (code != QLatin1String("pl")) options.push_back({code, name});
    return options;
}

QLineEdit* newEditor(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(palette::font(15));
    edit->setMinimumWidth(120);
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Transparent, so that the card shows through; masked text as bullets.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; lineedit-password-character: 8226; }"));
    return edit;
}

}  // namespace

KleosPage::KleosPage(Backend& backend, QWidget* parent)
    : Page(orvane::tr().kleosTitle(), orvane::tr().backToSettings(), parent),
      m_backend(backend),
      m_clientId(newEditor("clientId")),
      m_clientSecret(newEditor("clientSecret")),
      m_lawFirm(newEditor("lawFirm")),
      m_userName(newEditor("userName")),
      m_password(newEditor("password")),
      m_states(new QStackedLayout),
      m_spinner(new BusySpinner(palette::secondaryText)),
      m_unavailable(new QLabel),
      m_scroll(new QScrollArea),
      m_content(new QVBoxLayout) {
    // Until the form is built the editors wait, hidden, on the page.
    for (QLineEdit* edit : {m_clientId, m_clientSecret, m_lawFirm, m_userName, m_password}) {
        edit->setParent(this);
        edit->hide();
    }

    m_spinner->setFixedSize(24, 24);  // drawn to its size: the page's one sign of life while loading
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_unavailable->setText(orvane::tr().kleosUnavailable());
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setFont(palette::font(15));
    m_unavailable->setContentsMargins(32, 0, 32, 0);
    palette::setColour(*m_unavailable, QPalette::WindowText, palette::secondaryText);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    content->setLayout(m_content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(content);

    // The order of these three must match the order of State, since _showState uses the enum value
    // as the index: loading is 0, unavailable 1 and form 2.
    m_states->addWidget(loading);
    m_states->addWidget(m_unavailable);
    m_states->addWidget(m_scroll);
    body()->addLayout(m_states, 1);

    detach(_load());
}

KleosPage::~KleosPage() = default;

KleosPage::State KleosPage::state() const {
    if (m_settings) return State::form;
    return m_loadFailed ? State::unavailable : State::loading;
}

void KleosPage::_showState() { m_states->setCurrentIndex(static_cast<int>(state())); }

Future<void> KleosPage::_load() {
    _showState();
    const Future<PlainValue> loading = m_backend.kleosSettings();
    // failureOf turns an exception into a value, null on success. guard ties the wait to the page,
    // so the members below are touched only while the page still exists.
    const std::exception_ptr failed = co_await m_lifetime.guard(failureOf(completion(loading)));
    if (failed) {
        m_loadFailed = true;
        _showState();
        co_return;
    }
    _show(loading.get());
}

void KleosPage::_show(PlainValue settings) {
    // An answer that is not an object is treated as an empty one: the form then shows defaults,
    // and _savedWithoutReload can set members on it.
    if (!settings.is_object()) settings = PlainValue::object();
    m_clientId->setText(KleosForm::text(settings, "kleos_client_id"));
    m_lawFirm->setText(KleosForm::text(settings, "lawfirm_name"));
    m_userName->setText(KleosForm::text(settings, "username"));
    // setText, not clear(): it also forgets the undo history, so no undo brings them back.
    m_clientSecret->setText(QString());
    m_password->setText(QString());
    m_form = KleosForm::read(settings);
    // Moved only after the last read from `settings`, and before the next two calls: _build
    // dereferences m_settings, and state() answers form only when it is set.
    m_settings = std::move(settings);
    _build();
    _showState();
}

// The values go in by position, in the order of Texts, where the law firm comes last, unlike in
// the other lists of editors. All are strings, so a mix-up would still compile.
KleosForm::Texts KleosPage::_typed() const {
    return {m_clientId->text(), m_clientSecret->text(), m_userName->text(), m_password->text(), m_lawFirm->text()};
}

// Runs again on the same editor at each rebuild, so it sets what depends on the language and
// leaves the typed text alone. The placeholder for `stored` is visible only while the field is
// empty.
FormRow* KleosPage::_field(const QString& label, QLineEdit* edit, bool secret, bool stored) {
    edit->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    edit->setInputMethodHints(secret ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                           Qt::ImhNoAutoUppercase
                                     : Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    edit->setPlaceholderText(stored ? orvane::tr().kleosUnchanged() : QString());
    edit->setAccessibleName(label);
    auto* row = new FormRow(label, edit, [edit] { edit->setFocus(); });
    row->label()->setWordWrap(true);
    // Changing the parent hides a widget, and the constructor hid the editors too, so they have to
    // be shown explicitly.
    edit->show();
    return row;
}

FormRow* KleosPage::_choice(const QString& label, std::function<QString()> current,
                            std::vector<ChoiceSheet::Option> options, std::function<void(const QString&)> chosen) {
    auto* control = new ChoiceControl(labelOf(options, current()));
    QPointer<ChoiceControl> shown(control);
    auto* row = new FormRow(label, control);
    QPointer<FormRow> line(row);
    row->setAction([this, options, current, chosen, shown, line] {
        detach(_choose(options, current(), [options, current, chosen, shown, line](const QString& key) {
            chosen(key);
            // The form may have been built again meanwhile (a change of language).
            if (shown) shown->setText(labelOf(options, current()));
            if (line) line->setValueText(labelOf(options, current()));
        }));
    });
    row->setValueText(control->text());
    row->label()->setWordWrap(true);
    return row;
}

Future<void> KleosPage::_choose(std::vector<ChoiceSheet::Option> options, QString current,
                                std::function<void(const QString&)> chosen) {
    const Future<std::optional<QString>> choosing = choose(this, std::move(options), current);
    const std::optional<QString> key = co_await m_lifetime.guard(choosing);
    // No key means that nothing was chosen, and the form stays as it is. An empty key is a real
    // choice: it clears the member or the command language.
    if (key) chosen(*key);
}

void KleosPage::_build() {
    const AppLocalizations& t = orvane::tr();
    const PlainValue& settings = *m_settings;
    // The editors outlive the form they sit in.
    for (QLineEdit* edit : {m_clientId, m_clientSecret, m_lawFirm, m_userName, m_password}) edit->setParent(this);
    if (m_formWidget) {
        m_formWidget->hide();
        m_formWidget->deleteLater();
    }
    m_formWidget = new QWidget;
    m_formLayout = new QVBoxLayout(m_formWidget);
    m_formLayout->setContentsMargins(16, 0, 16, 24);
    m_formLayout->setSpacing(0);
    const auto section = [this](const QString& heading, Card* card, const QString& explanation) {
        m_formLayout->addWidget(new Header(heading));
        m_formLayout->addWidget(card);
        m_formLayout->addWidget(new Footer(explanation));
    };

    auto* api = new Card(Card::formIndent);
    api->add(_field(t.kleosClientId(), m_clientId));
    api->add(_field(t.kleosClientSecret(), m_clientSecret, true, KleosForm::flag(settings, "has_client_secret")));
    section(t.kleosApiHeader(), api, t.kleosApiFooter());

    auto* account = new Card(Card::formIndent);
    m_countryLine = _choice(
        t.kleosCountry(), [this] { return m_form.country; }, countryOptions(),
        [this](const QString& key) { m_form.country = key; });
    account->add(m_countryLine);
    account->add(_field(t.kleosLawFirm(), m_lawFirm));
    account->add(_field(t.kleosUserName(), m_userName));
    account->add(_field(t.kleosPassword(), m_password, true, KleosForm::flag(settings, "has_password")));
    section(t.kleosAccountHeader(), account, t.kleosAccountFooter());

    auto* you = new Card(Card::formIndent);
    if (!KleosForm::members(settings).empty()) {
        m_memberLine = _choice(
            t.kleosMember(), [this] { return m_form.memberKey(); }, memberOptions(settings),
            [this](const QString& key) { m_form.chooseMember(key); });
    } else {
        auto* later = new QLabel(t.kleosAvailableAfterSaving());
        later->setFont(palette::font(15));
        palette::setColour(*later, QPalette::WindowText, palette::secondaryText);
        // Inside the line (a button) a label would draw in the button's text colour.
        later->setForegroundRole(QPalette::WindowText);
        // A second line rather than a form wider than the window ("Disponible après
        // l'enregistrement" at the smallest size).
        later->setWordWrap(true);
        later->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_memberLine = new FormRow(t.kleosMember(), later);
    }
    you->add(m_memberLine);
    section(t.kleosYouHeader(), you, t.kleosYouFooter());

    auto* command = new Card(Card::formIndent);
    m_commandLine = _choice(
        t.kleosLanguage(), [this] { return m_form.commandLanguage.value_or(QString()); }, commandLanguageOptions(),
        [this](const QString& key) { m_form.commandLanguage = key.isEmpty() ? std::nullopt : std::optional(key); });
    command->add(m_commandLine);
    section(t.kleosCommandHeader(), command, t.kleosCommandFooter());

    auto* dictation = new Card(Card::formIndent);
    m_dictationLines.clear();
    for (const auto& [code, name] : kleosLanguages()) {
        auto* mark = new TickMark(m_form.dictationLanguages.contains(code));
        auto* line = new FormRow(name, mark);
        line->setCheckable(true);
        line->setChecked(mark->ticked());
        line->setAction([this, code = code, mark, line] {
            m_form.tick(code);
            mark->setTicked(m_form.dictationLanguages.contains(code));
            line->setChecked(mark->ticked());
        });
        dictation->add(line);
        m_dictationLines.emplace_back(code, line);
    }
    section(t.kleosDictationHeader(), dictation, t.kleosDictationFooter());

    m_formLayout->addWidget(new Header(t.kleosEmailsHeader()));
    m_addressCard = nullptr;
    _buildAddresses();
    m_formLayout->addWidget(new Footer(t.kleosEmailsFooter()));

    auto* activation = new Card(Card::formIndent);
    m_switch = new ToggleSwitch;
    m_switch->setChecked(m_form.enabled);
    m_switch->setAccessibleName(t.kleosVoiceCommands());
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) { m_form.enabled = on; });
    auto* switchLine = new FormRow(t.kleosVoiceCommands(), m_switch, {}, true);
    switchLine->label()->setWordWrap(true);
    activation->add(switchLine);
    section(t.kleosActivationHeader(), activation, t.kleosActivationFooter());

    m_formLayout->addSpacing(16);
    m_messageLabel = new QLabel;
    m_messageLabel->setFont(palette::font(13));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setTextFormat(Qt::PlainText);  // the backend's own words, never markup
    m_messageLabel->setContentsMargins(16, 0, 16, 0);
    m_formLayout->addWidget(m_messageLabel);
    m_formLayout->addSpacing(20);
    m_saveButton = new QPushButton;
    m_saveButton->setFixedSize(saveButtonSize);
    m_saveButton->setFont(palette::font(16, true));
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { background: %3; color: %4; }")
            .arg(palette::accentBlue.name(), palette::accentBlue.darker(120).name(), palette::chevron.name(),
                 palette::card.name()));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { detach(save()); });
    m_formLayout->addWidget(m_saveButton, 0, Qt::AlignHCenter);
    m_formLayout->addStretch(1);

    m_content->addWidget(m_formWidget);
    m_formWidget->show();
    _showSaving();
}

// Builds the card anew from m_form.addresses, with the line for adding last. It takes the place of
// an existing card; the first one is appended, so _build calls this between the section's header
// and footer.
void KleosPage::_buildAddresses() {
    auto* card = new Card(Card::formIndent);
    for (const QString& address : m_form.addresses) {
        auto* line = new AddressLine(address);
        connect(line, &AddressLine::removeRequested, this, [this](const QString& a) { _removeAddress(a); });
        card->add(line);
    }
    m_addLine = new AddLine(orvane::tr().kleosAdd());
    connect(m_addLine, &AddLine::clicked, this, [this] { detach(addAddress()); });
    card->add(m_addLine);
    if (m_addressCard) {
        // The old card may hold the button being clicked: it goes once the click is over.
        m_formLayout->replaceWidget(m_addressCard, card);
        m_addressCard->hide();
        m_addressCard->deleteLater();
        card->show();
    } else {
        m_formLayout->addWidget(card);
    }
    m_addressCard = card;
}

void KleosPage::_removeAddress(const QString& address) {
    m_form.removeAddress(address);
    _buildAddresses();
}

Future<void> KleosPage::addAddress() {
    if (state() != State::form) co_return;
    auto* dialog = new AddAddressDialog(this);
    const Future<std::optional<QString>> asking = dialog->address();
    const std::optional<QString> typed = co_await m_lifetime.guard(asking);
    dialog->deleteLater();
    // No text means that the dialog ended without one. Blank or already listed text makes
    // m_form.addAddress return false, and the card is left as it is.
    if (typed && m_form.addAddress(*typed)) _buildAddresses();
}

FormRow* KleosPage::dictationLine(const QString& code) const {
    for (const auto& [c, line] : m_dictationLines)
        if (c == code) return line;
    return nullptr;
}

// Reads the current card, so a replaced one still waiting for deletion is not counted. Only direct
// children are searched, which relies on Card making the lines its own children.
std::vector<AddressLine*> KleosPage::addressLines() const {
    std::vector<AddressLine*> lines;
    if (!m_addressCard) return lines;
    for (AddressLine* line : m_addressCard->findChildren<AddressLine*>(QString(), Qt::FindDirectChildrenOnly))
        lines.push_back(line);
    return lines;
}

QString KleosPage::message() const { return m_message ? m_message() : QString(); }

// Set m_saving before calling this: it refreshes the button as well as the message, and the
// button's text and enabled state come from m_saving.
void KleosPage::_setMessage(std::function<QString()> text, bool isError) {
    m_message = std::move(text);
    m_messageIsError = isError;
    _showSaving();
}

// The button and the result line, as the save stands.
void KleosPage::_showSaving() {
    if (!m_saveButton) return;
    const AppLocalizations& t = orvane::tr();
    m_saveButton->setText(m_saving ? t.kleosChecking() : t.kleosCheckAndSave());
    m_saveButton->setEnabled(!m_saving);
    const QString text = message();
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
    palette::setColour(*m_messageLabel, QPalette::WindowText, m_messageIsError ? palette::red : palette::green);
}

Future<void> KleosPage::save() {
    if (m_saving || state() != State::form) co_return;
    m_saving = true;
    _setMessage({}, true);
    // The texts are fixed here: the same copy is sent and, if the reload fails, used to judge the
    // result, whatever is typed in the meantime.
    const KleosForm::Texts typed = _typed();
    const Future<PlainValue> sending = m_backend.saveKleosSettings(m_form.payload(typed));
    const std::exception_ptr refused = co_await m_lifetime.guard(failureOf(completion(sending)));
    if (refused) {
        _fail(refused);
        co_return;
    }
    const Future<PlainValue> reloading = m_backend.kleosSettings();
    const std::exception_ptr unread = co_await m_lifetime.guard(failureOf(completion(reloading)));
    if (unread) {
        _savedWithoutReload(typed);
        co_return;
    }
    const PlainValue reloaded = reloading.get();
    // All three are needed for the message of a complete account. A law firm and a user name with
    // has_password false, for example, give the API-only message, which still counts as a success.
    const bool complete = !KleosForm::text(reloaded, "lawfirm_name").isEmpty() &&
                          !KleosForm::text(reloaded, "username").isEmpty() && KleosForm::flag(reloaded, "has_password");
    // _show builds a new button while m_saving is still true, so it starts out disabled;
    // _setMessage below enables it, which needs m_saving to be false by then.
    _show(reloaded);
    m_saving = false;
    if (complete)
        _setMessage([] { return orvane::tr().kleosSavedComplete(); }, false);
    else
        _setMessage([] { return orvane::tr().kleosSavedApiOnly(); }, false);
}

void KleosPage::_fail(std::exception_ptr failure) {
    m_saving = false;
    try {
        std::rethrow_exception(failure);
    } catch (const BackendException& e) {
        // For 400 and 503 the backend's own text is kept, also after a change of language. Other
        // codes, such as 500, go through errorText each time the message is read, which is why `e`
        // is captured as a copy.
        if (e.code() == 400 || e.code() == 503) {
            const QString own = QString::fromStdString(e.message());
            _setMessage([own] { return own; }, true);
        } else {
            _setMessage([e] { return errorText(e); }, true);
        }
    } catch (...) {
        _setMessage([] { return orvane::tr().kleosSaveFailed(); }, true);
    }
}

// The backend has accepted the save, but the settings could not be read back. The save is
// still reported as the success it is: the fields keep what was sent, the secrets leave them
// (the backend now holds them), and the account counts as complete by what was sent.
void KleosPage::_savedWithoutReload(const KleosForm::Texts& sent) {
    // Changed in place, so that a later _build shows the same placeholders as are set here.
    PlainValue& settings = *m_settings;
    // The flags are only raised here: an empty field leaves an earlier true, so a stored password
    // still counts. White space alone is no client secret, while a password of spaces does count.
    if (!sent.clientSecret.trimmed().isEmpty()) settings["has_client_secret"] = true;
    if (!sent.password.isEmpty()) settings["has_password"] = true;
    m_clientSecret->setText(QString());
    m_password->setText(QString());
    m_clientSecret->setPlaceholderText(KleosForm::flag(settings, "has_client_secret") ? orvane::tr().kleosUnchanged()
                                                                                      : QString());
    m_password->setPlaceholderText(KleosForm::flag(settings, "has_password") ? orvane::tr().kleosUnchanged()
                                                                             : QString());
    const bool complete = !sent.lawFirm.trimmed().isEmpty() && !sent.userName.trimmed().isEmpty() &&
                          KleosForm::flag(settings, "has_password");
    m_saving = false;
    if (complete)
        _setMessage([] { return orvane::tr().kleosSavedComplete(); }, false);
    else
        _setMessage([] { return orvane::tr().kleosSavedApiOnly(); }, false);
}

void KleosPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        const AppLocalizations& t = orvane::tr();
        setTitles(t.kleosTitle(), t.backToSettings());
        m_unavailable->setText(t.kleosUnavailable());
        // The rebuild takes the choices from m_form, and the typed text stays in the editors, so
        // unsaved changes are kept.
        if (m_settings) _build();
    }
    Page::changeEvent(event);
}

}  // namespace orvane
