#pragma once

#include "l10n/l10n.h"
#include "panel/shell/modal_dialog.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

// A dialog that asks one thing: a bold title, the question's own content under it, and
// "Cancel" beside the button that confirms, at the bottom right. Its texts are read from
// `tr` again on a change of language. The screens' dialogs are built on it.
class QuestionDialog : public ModalDialog {
    Q_OBJECT
public:
    QuestionDialog(LiveText title, LiveText confirm, QWidget* parent);

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // Puts the question's content between the title and the buttons.
    void setContent(QWidget* content);
    // Reads the content's own texts again; called at the start and on a change of language.
    virtual void retranslate() {}
    // Call at the end of a subclass's constructor, once its content exists.
    void showTexts();

    void changeEvent(QEvent* event) override;

private:
    LiveText m_titleText;
    LiveText m_confirmText;
    QVBoxLayout* m_layout;
    QLabel* m_title;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

}  // namespace orvane
