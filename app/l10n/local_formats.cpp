#include "l10n/local_formats.h"

// ICU's C interface: Windows 10 and later ship it as icu.dll with the one header icu.h;
// elsewhere it is the system's libicu.
#if __has_include(<icu.h>)
#include <icu.h>
#else
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#endif

#include <QLocale>
#include <map>
#include <memory>
#include <string>

#include "l10n/l10n.h"

namespace orvane {

namespace {

struct PatternGeneratorClose {
    void operator()(UDateTimePatternGenerator* g) const { udatpg_close(g); }
};
struct DateFormatClose {
    void operator()(UDateFormat* f) const { udat_close(f); }
};
using PatternGenerator = std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorClose>;
using DateFormat = std::unique_ptr<UDateFormat, DateFormatClose>;

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

// The best pattern of `skeleton` in `language`; empty when ICU has none.
QString bestPattern(const std::string& language, const QString& skeleton) {
    // Read on the event loop only; a generator per language and a pattern per skeleton.
    static std::map<std::pair<std::string, QString>, QString> patterns;
    const auto key = std::make_pair(language, skeleton);
    if (auto found = patterns.find(key); found != patterns.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    PatternGenerator generator(udatpg_open(language.c_str(), &status));
    QString pattern;
    if (U_SUCCESS(status)) {
        UChar buffer[128];
        const int32_t length =
            udatpg_getBestPattern(generator.get(), utf16(skeleton), static_cast<int32_t>(skeleton.size()), buffer,
                                  std::size(buffer), &status);
        if (U_SUCCESS(status) && length <= static_cast<int32_t>(std::size(buffer)))
            pattern = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
    }
    patterns.emplace(key, pattern);
    return pattern;
}

}  // namespace

QString formatSkeleton(const QDateTime& time, const QString& skeleton) {
    const std::string language = tr().localeName().toStdString();
    const QString pattern = bestPattern(language, skeleton);
    if (!pattern.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        DateFormat format(udat_open(UDAT_PATTERN, UDAT_PATTERN, language.c_str(), nullptr, 0, utf16(pattern),
                                    static_cast<int32_t>(pattern.size()), &status));
        if (U_SUCCESS(status)) {
            UChar buffer[256];
            const auto when = static_cast<UDate>(time.toMSecsSinceEpoch());
            const int32_t length = udat_format(format.get(), when, buffer, std::size(buffer), nullptr, &status);
            if (U_SUCCESS(status) && length <= static_cast<int32_t>(std::size(buffer)))
                return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
        }
    }
    // Without ICU's data for the language: the same fields in Qt's own form of the locale.
    return QLocale(tr().localeName()).toString(time.toLocalTime(), skeleton);
}

QString formatNumber(double value, int decimals) { return QLocale(tr().localeName()).toString(value, 'f', decimals); }

}  // namespace orvane
