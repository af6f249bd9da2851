/*
 * Asks for a recording's new name in the shared question dialog: the button and the Enter key both
 * finish it with the field's text, and name() turns that answer back into an optional string.
 */
#include "panel/recordings/rename_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/palette.h"

namespace orvane {

RenameDialog::RenameDialog(const QString& currentName, QWidget* parent)
    : QuestionDialog(liveText(&AppLocalizations::recordingsRenameTitle), liveText(&AppLocalizations::recordingsRename),
                     parent),
      m_field(new QLineEdit(currentName)) {
    m_field->setFont(palette::font(15));
    m_field->setMinimumWidth(300);
    m_field->setMinimumHeight(32);
    setContent(m_field);
    confirmButton()->setDefault(true);
    showTexts();
    connect(confirmButton(), &QPushButton::clicked, this, [this] { finishWith(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { finishWith(m_field->text()); });
}

void RenameDialog::retranslate() { m_field->setAccessibleName(orvane::tr().recordingsRenameTitle()); }

Future<std::optional<QString>> RenameDialog::name() {
    // Asking comes before the focus and selection, and awaiting after them, since nothing below
    // the co_await runs until the dialog is answered.
    const Future<std::optional<QVariant>> asked = ask();
    m_field->setFocus();
    m_field->selectAll();
    const std::optional<QVariant> value = co_await asked;
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

}  // namespace orvane
