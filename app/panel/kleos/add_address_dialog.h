#pragma once

#include <QString>
#include <optional>

#include "core/future.h"
#include "panel/shell/question_dialog.h"

class QLineEdit;

namespace orvane {

// Asks for a new confirmation address: a field for an e-mail address, focused, with
// "Cancel" and "OK". Enter or "OK" closes it with the field's text as typed; "Cancel",
// Escape or closing the window close it with none.
class AddAddressDialog : public QuestionDialog {
    Q_OBJECT
public:
    explicit AddAddressDialog(QWidget* parent);

    // Shows the dialog; the typed text, or none when cancelled.
    Future<std::optional<QString>> address();

    QLineEdit* field() const { return m_field; }

protected:
    void retranslate() override;

private:
    QLineEdit* m_field;
};

}  // namespace orvane
