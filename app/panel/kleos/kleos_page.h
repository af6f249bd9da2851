#pragma once

#include "panel/shell/page.h"

namespace orvane {

class Backend;

// The link between the account and the Kleos practice-management product: the firm's API
// credentials, the user's own Kleos account, who the user is among the firm's members, the
// languages of commands and dictations, the confirmation addresses, and the switch. The
// settings live in the backend; the page reads them when it opens and writes them on save.
class KleosPage : public Page {
    Q_OBJECT
public:
    explicit KleosPage(Backend& backend, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    Backend& m_backend;
};

}  // namespace orvane
