/*
 * Asks whether a named recording is to be deleted and turns the dialog's optional answer into a
 * plain yes or no.
 */
#include "panel/recordings/delete_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/palette.h"

namespace orvane {

DeleteDialog::DeleteDialog(const QString& recordingName, QWidget* parent)
    : QuestionDialog(liveText(&AppLocalizations::recordingsDeleteTitle), liveText(&AppLocalizations::recordingsDelete),
                     parent),
      m_name(recordingName),
      m_text(new QLabel) {
    m_text->setFont(palette::font(14));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);  // a name is never markup
    m_text->setFixedWidth(320);
    setContent(m_text);
    // Enter goes to Cancel by default, so deleting takes a deliberate step.
    cancelButton()->setDefault(true);
    palette::setColour(*confirmButton(), QPalette::ButtonText, palette::red);
    showTexts();
    connect(confirmButton(), &QPushButton::clicked, this, [this] { finishWith(true); });
}

void DeleteDialog::retranslate() {
    const AppLocalizations& t = orvane::tr();
    // A name of white space alone shows as untitled; other names appear untrimmed.
    m_text->setText(t.recordingsDeleteText(m_name.trimmed().isEmpty() ? t.recordingsUntitled() : m_name));
}

Future<bool> DeleteDialog::confirmed() {
    const Future<std::optional<QVariant>> asked = ask();
    const std::optional<QVariant> value = co_await asked;
    // Ending without a value counts as no, so only the confirm button's true leads to a yes.
    co_return value.has_value() && value->toBool();
}

}  // namespace orvane
