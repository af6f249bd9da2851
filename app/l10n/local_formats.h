#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvane {

// `time` in the local time zone, written as the current interface language writes the
// fields of `skeleton` (ICU skeletons: "MMMMd" gives "March 5" in English and "5 mars" in
// French, "Hm" gives "14:07"). The order, words and punctuation come from the language's
// own data, not from this program.
QString formatSkeleton(const QDateTime& time, const QString& skeleton);

// The same without ICU (Windows before 10 1903, Wine): the fields of `skeleton` taken from Qt's
// long date and short time formats of the language, other fields and their separators left out,
// hours on the 24-hour clock. formatSkeleton falls back to it.
QString formatSkeletonWithQt(const QDateTime& time, const QString& skeleton);

// The Qt format string formatSkeletonWithQt writes with ("d. MMMM" for "MMMMd" in German).
QString qtSkeletonPattern(const QLocale& locale, const QString& skeleton);

// `value` with `decimals` decimals, grouped and with the decimal sign of the current
// interface language ("1,500.5" in English, "1 500,5" in French).
QString formatNumber(double value, int decimals);

}  // namespace orvane
