#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "cloud/backend.h"
#include "core/future.h"
#include "panel/kleos/kleos_form.h"
#include "panel/shell/page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class AddLine;
class AddressLine;
class BusySpinner;
class Card;
class ChoiceControl;
class FormRow;
class TickMark;
class ToggleSwitch;

// The link between the account and the Kleos practice-management product: the firm's API
// credentials, the user's own Kleos account, who the user is among the firm's members, the
// languages of commands and dictations, the confirmation addresses, and the switch. The
// settings live in the backend; the page reads them when it opens and writes them on save,
// which makes the backend check the credentials with Kleos.
//
// A stored client secret or password is never read back: the backend only says that one
// exists, and the empty field then reads "Unchanged". Secrets typed into the form leave the
// fields once a save has gone through; a failed save keeps everything as typed. Answers
// arriving after the page has closed are dropped.
class KleosPage : public Page {
    Q_OBJECT
public:
    enum class State {
        loading,
        unavailable,
        form
    };
    Q_ENUM(State)

    explicit KleosPage(Backend& backend, QWidget* parent = nullptr);
    ~KleosPage() override;

    State state() const;
    // Sends the form, reads the settings back and reports the outcome below the form. Ends
    // once the outcome is shown; at once while the form is not shown or a save is under way.
    Future<void> save();
    // Asks for a new confirmation address and adds it.
    Future<void> addAddress();

    // The settings last received, the rest of the form, and the save's state.
    const std::optional<PlainValue>& settings() const { return m_settings; }
    const KleosForm& form() const { return m_form; }
    bool saving() const { return m_saving; }
    QString message() const;
    bool messageIsError() const { return m_messageIsError; }

    QLineEdit* clientIdField() const { return m_clientId; }
    QLineEdit* clientSecretField() const { return m_clientSecret; }
    QLineEdit* lawFirmField() const { return m_lawFirm; }
    QLineEdit* userNameField() const { return m_userName; }
    QLineEdit* passwordField() const { return m_password; }
    QLabel* unavailableLabel() const { return m_unavailable; }
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // The form's lines (null while the form is not shown).
    FormRow* countryLine() const { return m_countryLine; }
    FormRow* memberLine() const { return m_memberLine; }
    FormRow* commandLanguageLine() const { return m_commandLine; }
    FormRow* dictationLine(const QString& code) const;
    std::vector<AddressLine*> addressLines() const;
    AddLine* addLine() const { return m_addLine; }
    ToggleSwitch* enabledSwitch() const { return m_switch; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Future<void> _load();
    void _show(PlainValue settings);
    void _build();
    void _buildAddresses();
    void _showState();
    void _showSaving();
    void _setMessage(std::function<QString()> text, bool isError);
    void _fail(std::exception_ptr failure);
    void _savedWithoutReload(const KleosForm::Texts& sent);
    void _removeAddress(const QString& address);
    Future<void> _choose(std::vector<ChoiceSheet::Option> options, QString current,
                         std::function<void(const QString&)> chosen);
    KleosForm::Texts _typed() const;

    FormRow* _field(const QString& label, QLineEdit* edit, bool secret = false, bool stored = false);
    // A line showing the label of current() among `options`; tapping it lets the user choose.
    FormRow* _choice(const QString& label, std::function<QString()> current, std::vector<ChoiceSheet::Option> options,
                     std::function<void(const QString&)> chosen);

    Backend& m_backend;
    std::optional<PlainValue> m_settings;
    bool m_loadFailed = false;
    KleosForm m_form;
    bool m_saving = false;
    std::function<QString()> m_message;  // read again after a change of language
    bool m_messageIsError = true;

    QLineEdit* m_clientId;
    QLineEdit* m_clientSecret;
    QLineEdit* m_lawFirm;
    QLineEdit* m_userName;
    QLineEdit* m_password;

    QStackedLayout* m_states;
    BusySpinner* m_spinner;
    QLabel* m_unavailable;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;  // holds the form, rebuilt as a whole
    QWidget* m_formWidget = nullptr;
    QVBoxLayout* m_formLayout = nullptr;
    FormRow* m_countryLine = nullptr;
    FormRow* m_memberLine = nullptr;
    FormRow* m_commandLine = nullptr;
    std::vector<std::pair<QString, FormRow*>> m_dictationLines;
    Card* m_addressCard = nullptr;
    AddLine* m_addLine = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_saveButton = nullptr;
    Lifetime m_lifetime;  // last: dies first, so answers still on their way see the page gone
};

}  // namespace orvane
