#pragma once

#include <QString>
#include <optional>

#include "core/future.h"
#include "panel/shell/question_dialog.h"

class QLineEdit;
class QPushButton;

namespace orvane {

// Asks for a recording's new name: a field holding the current name, wholly selected and
// focused, with "Cancel" and "Rename". Enter or "Rename" close it with the field's text as
// typed; "Cancel", Escape or closing the window close it with none.
class RenameDialog : public QuestionDialog {
    Q_OBJECT
public:
    RenameDialog(const QString& currentName, QWidget* parent);

    // Shows the dialog; the text of the field, or none when cancelled.
    Future<std::optional<QString>> name();

    QLineEdit* field() const { return m_field; }
    QPushButton* renameButton() const { return confirmButton(); }

protected:
    void retranslate() override;

private:
    QLineEdit* m_field;
};

}  // namespace orvane
