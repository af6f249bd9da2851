#pragma once

#include <QString>

#include "core/future.h"
#include "panel/shell/modal_dialog.h"

class QLabel;
class QPushButton;

namespace orvane {

// Asks whether to delete a recording for good, naming it: "Cancel" and "Delete" (in red).
class DeleteDialog : public ModalDialog {
    Q_OBJECT
public:
    DeleteDialog(const QString& recordingName, QWidget* parent);

    // Shows the dialog; true only when "Delete" was chosen.
    Future<bool> confirmed();

    QLabel* textLabel() const { return m_text; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _texts();

    QString m_name;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_delete;
};

}  // namespace orvane
