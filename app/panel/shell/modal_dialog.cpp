/*
 * Turns a window-modal dialog into a future: finishWith() stores the value before accept(),
 * because accept() runs done(), which settles the promise from it; the destructor sets none for a
 * dialog destroyed unclosed.
 */
#include "panel/shell/modal_dialog.h"

namespace orvane {

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) { setWindowModality(Qt::WindowModal); }

ModalDialog::~ModalDialog() { m_promise.set(std::nullopt); }

Future<std::optional<QVariant>> ModalDialog::ask() {
    open();
    return m_promise.future();
}

void ModalDialog::finishWith(QVariant value) {
    m_value = std::move(value);
    accept();
}

void ModalDialog::done(int code) {
    QDialog::done(code);
    // Accepted without finishWith(), m_value is still empty and the answer is none.
    m_promise.set(code == QDialog::Accepted ? m_value : std::nullopt);
}

}  // namespace orvane
