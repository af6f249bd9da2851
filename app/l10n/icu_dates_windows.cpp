/*
 * Produces date patterns and formatted dates through function pointers looked up in icu.dll at run
 * time. The first call to either function loads the library and fills one shared table, which
 * later calls reuse. If the library or one of its functions is absent, the table is marked
 * incomplete and both functions return an empty string without calling ICU. Otherwise each opens
 * an ICU object, writes into a stack buffer, closes the object and only then judges the result.
 */
#include <windows.h>

#include <cstdint>
#include <iterator>

#include "l10n/icu_dates.h"

namespace orvane {

namespace {

// The C interface of Windows' icu.dll, declared from ICU's documentation: MinGW ships neither
// icu.h nor an import library, and the DLL is loaded on first use anyway.
using UErrorCode = int;
using UChar = char16_t;
struct UDateFormat;
struct UDateTimePatternGenerator;
constexpr UErrorCode zeroError = 0;
constexpr int patternStyle = -2;  // UDAT_PATTERN
// ICU's warnings are negative and its errors positive, so a plain test against zero would wrongly
// reject usable results, such as a text that fills the buffer and leaves no room for a terminator.
bool failed(UErrorCode status) { return status > zeroError; }

// The signatures must match ICU's C functions exactly: the pointers are cast from an untyped
// address, so the compiler cannot notice a wrong parameter.
struct Icu {
    UDateTimePatternGenerator* (*udatpg_open)(const char*, UErrorCode*) = nullptr;
    void (*udatpg_close)(UDateTimePatternGenerator*) = nullptr;
    int32_t (*udatpg_getBestPattern)(UDateTimePatternGenerator*, const UChar*, int32_t, UChar*, int32_t,
                                     UErrorCode*) = nullptr;
    UDateFormat* (*udat_open)(int, int, const char*, const UChar*, int32_t, const UChar*, int32_t,
                              UErrorCode*) = nullptr;
    void (*udat_close)(UDateFormat*) = nullptr;
    int32_t (*udat_format)(const UDateFormat*, double, UChar*, int32_t, void*, UErrorCode*) = nullptr;
    bool complete = false;
};

template <typename Function>
void resolve(HMODULE module, const char* name, Function& function) {
    // GetProcAddress returns a generic function pointer; the declarations above give the real type.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loaded once, from System32 only; the module stays loaded for the life of the process.
const Icu& icu() {
    // The static is initialised once, even when several threads ask together. A failed load is
    // kept as well, so it is not tried again until the program restarts.
    static const Icu loaded = [] {
        Icu calls;
        HMODULE module = LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) return calls;
        resolve(module, "udatpg_open", calls.udatpg_open);
        resolve(module, "udatpg_close", calls.udatpg_close);
        resolve(module, "udatpg_getBestPattern", calls.udatpg_getBestPattern);
        resolve(module, "udat_open", calls.udat_open);
        resolve(module, "udat_close", calls.udat_close);
        resolve(module, "udat_format", calls.udat_format);
        // All or nothing: the callers test this one flag and then use the pointers without
        // checking them. A single missing export therefore turns ICU off as a whole.
        calls.complete = calls.udatpg_open && calls.udatpg_close && calls.udatpg_getBestPattern && calls.udat_open &&
                         calls.udat_close && calls.udat_format;
        return calls;
    }();
    return loaded;
}

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

}  // namespace

QString icuBestPattern(const std::string& language, const QString& skeleton) {
    const Icu& calls = icu();
    if (!calls.complete) return {};
    UErrorCode status = zeroError;
    UDateTimePatternGenerator* generator = calls.udatpg_open(language.c_str(), &status);
    if (failed(status) || !generator) return {};
    UChar buffer[128];
    const int32_t length = calls.udatpg_getBestPattern(
        generator, utf16(skeleton), static_cast<int32_t>(skeleton.size()), buffer, std::size(buffer), &status);
    // Closed before the result is checked, so that the early return below cannot leak the
    // generator. The text is already in the local buffer and does not depend on it.
    calls.udatpg_close(generator);
    if (failed(status) || length > static_cast<int32_t>(std::size(buffer))) return {};
    return QString::fromUtf16(buffer, length);
}

QString icuFormat(const std::string& language, const QString& pattern, double msSinceEpoch) {
    const Icu& calls = icu();
    if (!calls.complete) return {};
    UErrorCode status = zeroError;
    UDateFormat* format = calls.udat_open(patternStyle, patternStyle, language.c_str(), nullptr, 0, utf16(pattern),
                                          static_cast<int32_t>(pattern.size()), &status);
    if (failed(status) || !format) return {};
    UChar buffer[256];
    const int32_t length = calls.udat_format(format, msSinceEpoch, buffer, std::size(buffer), nullptr, &status);
    calls.udat_close(format);
    // On overflow ICU returns the length it needed, which may exceed the 256 units here; reading
    // that many would run past the buffer.
    if (failed(status) || length > static_cast<int32_t>(std::size(buffer))) return {};
    return QString::fromUtf16(buffer, length);
}

}  // namespace orvane
