#include "panel/kleos/kleos_page.h"

#include <QEvent>

#include "l10n/l10n.h"

namespace orvane {

KleosPage::KleosPage(Backend& backend, QWidget* parent)
    : Page(orvane::tr().kleosTitle(), orvane::tr().backToSettings(), parent), m_backend(backend) {}

void KleosPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) setTitles(orvane::tr().kleosTitle(), orvane::tr().backToSettings());
    Page::changeEvent(event);
}

}  // namespace orvane
