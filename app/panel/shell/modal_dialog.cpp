#include "panel/shell/modal_dialog.h"

namespace orvane {

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) { setWindowModality(Qt::WindowModal); }

ModalDialog::~ModalDialog() { m_promise.set(std::nullopt); }

Future<std::optional<QVariant>> ModalDialog::ask() {
    // No wider or taller than the window it stands over (the window may be at its smallest).
    if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
        const QSize room = over->size();
        setMinimumSize(minimumSize().boundedTo(room));
        setMaximumSize(room);
    }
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
