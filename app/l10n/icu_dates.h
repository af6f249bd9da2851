#pragma once

#include <QString>
#include <string>

namespace orvane {

// The two ICU date calls of this program, in Qt types. Linux links the system's libicu;
// Windows loads the icu.dll of Windows 10 (1903 and later) when the program first asks, so that
// a system without it (an older Windows, Wine) still starts and writes dates in Qt's form.

// ICU's best pattern for `skeleton` in `language` ("en", "fr"); empty when ICU is missing or
// has no pattern.
QString icuBestPattern(const std::string& language, const QString& skeleton);

// `msSinceEpoch` written with `pattern` in `language` and the local time zone; empty when ICU is
// missing or fails.
QString icuFormat(const std::string& language, const QString& pattern, double msSinceEpoch);

}  // namespace orvane
