/*
 * Shows the correction form with its fixed English texts and a combo box for the language, and
 * saves through a callback instead of a coroutine. save() checks the field, sets m_saving and
 * starts the lexicon call; the continuation then writes the handoff file and calls end(), or shows
 * an error and allows another try. Because the window can be destroyed in the meantime, the
 * continuation reaches it only through a guarded pointer.
 */
#include "panel/correction/correction_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/backend.h"
#include "config/app_config.h"
#include "core/data_folder.h"
#include "handoff/correction_handoff.h"
#include "l10n/l10n.h"
#include "ui/palette.h"

namespace orvane {

CorrectionWindow::CorrectionWindow(Account& account, QString word, QWidget* parent)
    : QWidget(parent), m_account(account), m_word(std::move(word)), m_language("fr") {
    // A configuration that cannot be loaded leaves "fr" in place, as do several configured
    // languages or a code absent from appLanguages().
    try {
        const AppConfig config = AppConfig::load();
        if (config.languageCodes().size() == 1) {
            const std::string& code = config.languageCodes().front();
            for (const auto& [c, name] : appLanguages())
                if (c == code) m_language = QString::fromStdString(code);
        }
    } catch (const std::exception&) {
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The dictation wrote “%1”. Type the correct spelling:").arg(m_word)));
    m_spelling = new QLineEdit(m_word);
    m_spelling->setObjectName("spelling");
    m_spelling->selectAll();
    layout->addWidget(m_spelling);
    auto* languages = new QComboBox;
    for (const auto& [code, name] : appLanguages()) languages->addItem(name, QString::fromStdString(code));
    // Set before the signal is connected, so this first selection does not run the handler. The
    // lookup goes by the stored code, not by the displayed name.
    languages->setCurrentIndex(languages->findData(m_language));
    connect(languages, &QComboBox::currentIndexChanged, this,
            [this, languages](int) { m_language = languages->currentData().toString(); });
    layout->addWidget(languages);
    m_error = new QLabel;
    m_error->setStyleSheet(QStringLiteral("color: %1").arg(palette::red.name()));
    m_error->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    m_correct = new QPushButton(QStringLiteral("Correct"));
    m_correct->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_correct);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(cancel, &QPushButton::clicked, this, [this] { end(); });
    connect(m_correct, &QPushButton::clicked, this, [this] { save(); });
    connect(m_spelling, &QLineEdit::returnPressed, this, [this] { save(); });
    m_spelling->setFocus();
}

// Shared by Cancel, Escape and a successful save; a set onEnd takes the place of leaving the event
// loop.
void CorrectionWindow::end() {
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}

void CorrectionWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        end();
    else
        QWidget::keyPressEvent(event);
}

void CorrectionWindow::save() {
    // Enter in the field still arrives while the button is disabled, so this flag is what prevents
    // a second request.
    if (m_saving) return;
    const QString spelling = m_spelling->text().trimmed();
    // Spaces around the text are ignored, so an emptied field and an unchanged word are both
    // refused before any request is made.
    if (spelling.isEmpty() || spelling == m_word) {
        m_error->setText(QStringLiteral("Type the correct spelling of the word."));
        return;
    }
    m_saving = true;
    m_error->clear();
    m_correct->setText(QStringLiteral("Saving…"));
    m_correct->setEnabled(false);
    // Shared with the continuation below, which keeps the backend alive after save() returns and
    // the call is still running.
    auto backend = std::make_shared<Backend>(m_account);
    Future<void> added = backend->addToLexicon(m_language.toStdString(), spelling.toStdString());
    // Becomes null when the window is destroyed; the continuation then returns without touching it
    // or writing the file.
    QPointer<CorrectionWindow> self(this);
    added.then([self, added, backend, spelling] {
        if (!self) return;
        try {
            // Rethrows the failure of the call, so neither the write nor end() is reached unless
            // the word was added.
            added.get();
            CorrectionHandoff{spelling, self->m_language.toStdString()}.write(dataFolder());
            self->end();
        } catch (const std::exception&) {
            // Without this reset, the check at the top of save() would refuse every later attempt.
            self->m_saving = false;
            self->m_correct->setText(QStringLiteral("Correct"));
            self->m_correct->setEnabled(true);
            self->m_error->setText(
                QStringLiteral("The dictionary could not be updated. Check your Internet connection."));
        }
    });
}

}  // namespace orvane
