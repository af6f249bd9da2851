/*
 * Builds the version text once at construction and again on a language change. Both go through
 * `text`, so they cannot differ in form.
 */
#include "panel/shell/version.h"

#include <QEvent>

#include "cloud/environment.h"
#include "l10n/l10n.h"
#include "ui/palette.h"

namespace orvane {

Version::Version(const Environment& environment, QWidget* parent)
    : QLabel(text(environment), parent), m_environment(environment.name()) {
    setFont(palette::font(12));
    palette::setColour(*this, QPalette::WindowText, palette::secondaryText);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(0, 12, 0, 12);
}

void Version::changeEvent(QEvent* event) {
    // Looks the environment up again by its stored name, since `text` needs the object.
    if (event->type() == QEvent::LanguageChange) setText(text(Environment::named(m_environment)));
    QLabel::changeEvent(event);
}

QString Version::text(const Environment& environment) {
    const QString version = QStringLiteral(ORVANE_VERSION);
    if (environment.name() == "production") return orvane::tr().versionLine(version);
    return orvane::tr().versionLineOf(version, QString::fromStdString(environment.name()));
}

}  // namespace orvane
