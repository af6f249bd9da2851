#include "panel/recordings/delete_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/l10n.h"
#include "ui/palette.h"

namespace orvane {

DeleteDialog::DeleteDialog(const QString& recordingName, QWidget* parent)
    : ModalDialog(parent),
      m_name(recordingName),
      m_title(new QLabel),
      m_text(new QLabel),
      m_cancel(new QPushButton),
      m_delete(new QPushButton) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    m_title->setFont(palette::font(16, true));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_text->setFont(palette::font(14));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);  // a name is never markup
    m_text->setFixedWidth(320);
    layout->addWidget(m_text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setDefault(true);
    for (QPushButton* button : {m_cancel, m_delete}) {
        button->setFont(palette::font(15));
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    palette::setColour(*m_delete, QPalette::ButtonText, palette::red);
    layout->addLayout(buttons);
    _texts();

    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { finishWith(true); });
}

void DeleteDialog::_texts() {
    const AppLocalizations& t = orvane::tr();
    setWindowTitle(t.recordingsDeleteTitle());
    m_title->setText(t.recordingsDeleteTitle());
    m_text->setText(t.recordingsDeleteText(m_name));
    m_cancel->setText(t.cancel());
    m_delete->setText(t.recordingsDelete());
}

void DeleteDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) _texts();
    ModalDialog::changeEvent(event);
}

Future<bool> DeleteDialog::confirmed() {
    const Future<std::optional<QVariant>> asked = ask();
    const std::optional<QVariant> value = co_await asked;
    co_return value.has_value() && value->toBool();
}

}  // namespace orvane
