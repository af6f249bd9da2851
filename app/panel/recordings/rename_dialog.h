#pragma once

#include <QString>
#include <optional>

#include "core/future.h"
#include "panel/shell/modal_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

// Asks for a recording's new name: a field holding the current name, wholly selected and
// focused, with "Cancel" and "Rename". Enter or "Rename" close it with the field's text as
// typed; "Cancel", Escape or closing the window close it with none.
class RenameDialog : public ModalDialog {
    Q_OBJECT
public:
    RenameDialog(const QString& currentName, QWidget* parent);

    // Shows the dialog; the text of the field, or none when cancelled.
    Future<std::optional<QString>> name();

    QLineEdit* field() const { return m_field; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _texts();

    QLabel* m_title;
    QLineEdit* m_field;
    QPushButton* m_cancel;
    QPushButton* m_rename;
};

}  // namespace orvane
