/*
 * Puts an e-mail field into the shared question dialog and turns its answer into an optional
 * string. The button and Enter both hand the field's text to finishWith(), and address() waits for
 * that answer.
 */
#include "panel/kleos/add_address_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/palette.h"

namespace orvane {

AddAddressDialog::AddAddressDialog(QWidget* parent)
    : QuestionDialog(liveText(&AppLocalizations::kleosNewAddressTitle), liveText(&AppLocalizations::kleosOk), parent),
      m_field(new QLineEdit) {
    m_field->setFont(palette::font(15));
    m_field->setMinimumWidth(280);
    m_field->setMinimumHeight(32);
    // Hints for on-screen keyboards and input methods only; they do not validate what is typed.
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    setContent(m_field);
    confirmButton()->setDefault(true);
    showTexts();
    connect(confirmButton(), &QPushButton::clicked, this, [this] { finishWith(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { finishWith(m_field->text()); });
}

void AddAddressDialog::retranslate() {
    const AppLocalizations& t = orvane::tr();
    m_field->setPlaceholderText(t.emailHint());
    m_field->setAccessibleName(t.kleosNewAddressTitle());
}

Future<std::optional<QString>> AddAddressDialog::address() {
    const Future<std::optional<QVariant>> asked = ask();
    // ask() is called first and awaited afterwards, which leaves room to focus the field before
    // waiting.
    m_field->setFocus();
    const std::optional<QVariant> value = co_await asked;
    // No value means cancelled; an empty field confirmed with OK yields an empty string instead.
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

}  // namespace orvane
