#include "l10n/local_formats.h"

#include <QLocale>
#include <map>
#include <string>

#include "l10n/icu_dates.h"
#include "l10n/l10n.h"

namespace orvane {

namespace {

// The best pattern of `skeleton` in `language`; empty when ICU has none.
QString bestPattern(const std::string& language, const QString& skeleton) {
    // Read on the event loop only; a generator per language and a pattern per skeleton.
    static std::map<std::pair<std::string, QString>, QString> patterns;
    const auto key = std::make_pair(language, skeleton);
    if (auto found = patterns.find(key); found != patterns.end()) return found->second;
    const QString pattern = icuBestPattern(language, skeleton);
    patterns.emplace(key, pattern);
    return pattern;
}

}  // namespace

QString formatSkeleton(const QDateTime& time, const QString& skeleton) {
    const std::string language = tr().localeName().toStdString();
    const QString pattern = bestPattern(language, skeleton);
    if (!pattern.isEmpty()) {
        const QString written = icuFormat(language, pattern, static_cast<double>(time.toMSecsSinceEpoch()));
        if (!written.isEmpty()) return written;
    }
    // Without ICU's data for the language: the same fields in Qt's own form of the locale.
    return QLocale(tr().localeName()).toString(time.toLocalTime(), skeleton);
}

QString formatNumber(double value, int decimals) { return QLocale(tr().localeName()).toString(value, 'f', decimals); }

}  // namespace orvane
