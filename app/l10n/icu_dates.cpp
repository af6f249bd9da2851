/*
 * Turns a skeleton into a date pattern, and a time into text, by calling the linked ICU library
 * directly. Each function opens an ICU object for the language, lets ICU write into a stack buffer
 * and copies the result into a QString. A failure at either step comes back as an empty string.
 */
#include "l10n/icu_dates.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <iterator>
#include <memory>

namespace orvane {

namespace {

struct PatternGeneratorClose {
    void operator()(UDateTimePatternGenerator* g) const { udatpg_close(g); }
};
struct DateFormatClose {
    void operator()(UDateFormat* f) const { udat_close(f); }
};

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

}  // namespace

QString icuBestPattern(const std::string& language, const QString& skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorClose> generator(udatpg_open(language.c_str(), &status));
    if (U_FAILURE(status)) return {};
    UChar buffer[128];
    const int32_t length = udatpg_getBestPattern(
        generator.get(), utf16(skeleton), static_cast<int32_t>(skeleton.size()), buffer, std::size(buffer), &status);
    // A text of exactly 128 units still passes: ICU then only warns that no terminator fitted, and
    // the length is given explicitly below. At 129 units it reports an overflow, so the result is
    // empty, never cut short.
    if (U_FAILURE(status) || length > static_cast<int32_t>(std::size(buffer))) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

QString icuFormat(const std::string& language, const QString& pattern, double msSinceEpoch) {
    UErrorCode status = U_ZERO_ERROR;
    // UDAT_PATTERN in both style arguments makes ICU take the form from the pattern; the null zone
    // id selects its default time zone.
    std::unique_ptr<UDateFormat, DateFormatClose> format(udat_open(UDAT_PATTERN, UDAT_PATTERN, language.c_str(),
                                                                   nullptr, 0, utf16(pattern),
                                                                   static_cast<int32_t>(pattern.size()), &status));
    if (U_FAILURE(status)) return {};
    UChar buffer[256];
    const int32_t length = udat_format(format.get(), msSinceEpoch, buffer, std::size(buffer), nullptr, &status);
    if (U_FAILURE(status) || length > static_cast<int32_t>(std::size(buffer))) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

}  // namespace orvane
