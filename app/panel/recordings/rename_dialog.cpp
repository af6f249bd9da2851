#include "panel/recordings/rename_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/l10n.h"
#include "ui/palette.h"

namespace orvane {

RenameDialog::RenameDialog(const QString& currentName, QWidget* parent)
    : ModalDialog(parent),
      m_title(new QLabel),
      m_field(new QLineEdit(currentName)),
      m_cancel(new QPushButton),
      m_rename(new QPushButton) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    m_title->setFont(palette::font(16, true));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_field->setFont(palette::font(15));
    m_field->setMinimumWidth(300);
    m_field->setMinimumHeight(32);
    layout->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_rename->setDefault(true);
    for (QPushButton* button : {m_cancel, m_rename}) {
        button->setFont(palette::font(15));
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    _texts();

    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { finishWith(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { finishWith(m_field->text()); });
}

void RenameDialog::_texts() {
    const AppLocalizations& t = orvane::tr();
    setWindowTitle(t.recordingsRenameTitle());
    m_title->setText(t.recordingsRenameTitle());
    m_field->setAccessibleName(t.recordingsRenameTitle());
    m_cancel->setText(t.cancel());
    m_rename->setText(t.recordingsRename());
}

void RenameDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) _texts();
    ModalDialog::changeEvent(event);
}

Future<std::optional<QString>> RenameDialog::name() {
    const Future<std::optional<QVariant>> asked = ask();
    m_field->setFocus();
    m_field->selectAll();
    const std::optional<QVariant> value = co_await asked;
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

}  // namespace orvane
