#include "l10n/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace orvane {

namespace {

// The translator in use and the language it was chosen for ("" before the first call).
struct Installed {
    std::unique_ptr<QTranslator> translator;
    std::string language;
};

Installed& installed() {
    static Installed current;
    return current;
}

}  // namespace

void useToolkitLanguage(const std::string& language) {
    const QLocale locale(QString::fromStdString(language));
    QLocale::setDefault(locale);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    Installed& current = installed();
    if (current.language == language) return;
    current.language = language;

    auto next = std::make_unique<QTranslator>();
    const QString folders[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    bool loaded = false;
    for (const QString& folder : folders)
        if ((loaded = next->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))) break;
    if (current.translator) QCoreApplication::removeTranslator(current.translator.get());
    current.translator.reset();
    // Without a file for the language the toolkit falls back to its English source texts.
    if (!loaded) return;
    QCoreApplication::installTranslator(next.get());
    current.translator = std::move(next);
}

}  // namespace orvane
