#pragma once

#include <QDialog>
#include <QVariant>
#include <optional>

#include "core/future.h"

namespace orvane {

// A dialog over the settings window that closes with a value, or with none when the user
// cancels (Escape, the close button, or reject()). The screens build their dialogs on it.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget* parent);
    ~ModalDialog() override;

    // Shows the dialog, modal to its window and fitted inside it; its value once it closes.
    Future<std::optional<QVariant>> ask();
    // Closes the dialog with `value`.
    void finishWith(QVariant value);

    void done(int code) override;

private:
    Promise<std::optional<QVariant>> m_promise;
    std::optional<QVariant> m_value;
};

}  // namespace orvane
