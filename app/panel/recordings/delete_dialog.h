#pragma once

#include <QString>

#include "core/future.h"
#include "panel/shell/question_dialog.h"

class QLabel;
class QPushButton;

namespace orvane {

// Asks whether to delete a recording for good, naming it: "Cancel" and "Delete" (in red).
class DeleteDialog : public QuestionDialog {
    Q_OBJECT
public:
    DeleteDialog(const QString& recordingName, QWidget* parent);

    // Shows the dialog; true only when "Delete" was chosen.
    Future<bool> confirmed();

    QLabel* textLabel() const { return m_text; }
    QPushButton* deleteButton() const { return confirmButton(); }

protected:
    void retranslate() override;

private:
    QString m_name;
    QLabel* m_text;
};

}  // namespace orvane
