/*
 * Builds the frame of a question and keeps its texts as callables, so that they can be evaluated
 * again. Construction leaves the labels empty: a subclass adds its content with `setContent`, then
 * calls `showTexts`, which a language change later repeats.
 */
#include "panel/shell/question_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/palette.h"

namespace orvane {

QuestionDialog::QuestionDialog(LiveText title, LiveText confirm, QWidget* parent)
    : ModalDialog(parent),
      m_titleText(std::move(title)),
      m_confirmText(std::move(confirm)),
      m_layout(new QVBoxLayout(this)),
      m_title(new QLabel),
      m_cancel(new QPushButton),
      m_confirm(new QPushButton) {
    m_layout->setContentsMargins(20, 18, 20, 16);
    m_layout->setSpacing(12);
    m_title->setFont(palette::font(16, true));
    m_title->setWordWrap(true);
    m_layout->addWidget(m_title);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_cancel, m_confirm}) {
        button->setFont(palette::font(15));
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    m_layout->addLayout(buttons);
    // Cancelling is handled here; the confirming button gets no handler and is reached through
    // `confirmButton()`.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Index 1 is just below the title; a second call would put its widget above the first.
void QuestionDialog::setContent(QWidget* content) { m_layout->insertWidget(1, content); }

// Calls the virtual `retranslate`, which would not reach the subclass from the base constructor.
void QuestionDialog::showTexts() {
    const QString title = m_titleText();
    setWindowTitle(title);
    m_title->setText(title);
    m_cancel->setText(orvane::tr().cancel());
    m_confirm->setText(m_confirmText());
    retranslate();
}

void QuestionDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showTexts();
    ModalDialog::changeEvent(event);
}

}  // namespace orvane
