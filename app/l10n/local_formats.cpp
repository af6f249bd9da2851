#include "l10n/local_formats.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// What one field of a date or time pattern stands for.
enum class Field {
    weekday,
    day,
    month,
    year,
    hour,
    minute,
    second,
    fraction,
    dayPeriod,
    zone
};

// The fields a skeleton asks for ("MMMMd": month and day; "Hm": hour and minute).
std::set<Field> skeletonFields(const QString& skeleton) {
    std::set<Field> fields;
    for (const QChar c : skeleton) {
        switch (c.unicode()) {
        case 'E': fields.insert(Field::weekday); break;
        case 'd': fields.insert(Field::day); break;
        case 'M':
        case 'L': fields.insert(Field::month); break;
        case 'y': fields.insert(Field::year); break;
        case 'H':
        case 'h':
        case 'j': fields.insert(Field::hour); break;
        case 'm': fields.insert(Field::minute); break;
        case 's': fields.insert(Field::second); break;
        default: break;
        }
    }
    return fields;
}

// One piece of a Qt date or time format: a field ("MMMM") or the literal text between fields.
struct Piece {
    QString text;
    std::optional<Field> field;
};

std::optional<Field> qtField(QChar letter, qsizetype length) {
    switch (letter.unicode()) {
    case 'd': return length >= 3 ? Field::weekday : Field::day;
    case 'M': return Field::month;
    case 'y': return Field::year;
    case 'h':
    case 'H': return Field::hour;
    case 'm': return Field::minute;
    case 's': return Field::second;
    case 'z': return Field::fraction;
    case 'a':
    case 'A':
    case 'p':
    case 'P': return Field::dayPeriod;
    case 't': return Field::zone;
    default: return std::nullopt;
    }
}

// `format` cut into fields and literals; quoted text stays one literal, quotes included.
std::vector<Piece> pieces(const QString& format) {
    std::vector<Piece> result;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        if (c == u'\'') {
            while (end < format.size() && format[end] != u'\'') ++end;
            end = std::min(end + 1, format.size());
        } else {
            while (end < format.size() && format[end] == c) ++end;
        }
        // "AP" and "ap" are one field of two letters.
        if ((c == u'A' || c == u'a') && end < format.size() && format[end].toLower() == u'p') ++end;
        const QString text = format.mid(i, end - i);
        auto field = c == u'\'' ? std::nullopt : qtField(c, text.size());
        if (!field && !result.empty() && !result.back().field) {
            result.back().text += text;
        } else {
            result.push_back({text, field});
        }
        i = end;
    }
    return result;
}

// `format` with only the fields in `wanted`; a dropped field takes the literal that joins it to
// the rest with it ("dddd, d. MMMM yyyy" for month and day: "d. MMMM").
QString keepFields(const QString& format, const std::set<Field>& wanted) {
    std::vector<Piece> kept = pieces(format);
    for (std::size_t i = 0; i < kept.size();) {
        if (!kept[i].field || wanted.contains(*kept[i].field)) {
            ++i;
            continue;
        }
        std::size_t from = i;
        std::size_t to = i + 1;
        if (i > 0 && !kept[i - 1].field) {
            from = i - 1;
        } else if (to < kept.size() && !kept[to].field) {
            ++to;
        }
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(from), kept.begin() + static_cast<std::ptrdiff_t>(to));
        i = from;
    }
    QString result;
    for (const Piece& piece : kept) {
        // Hours of a skeleton are on the 24-hour clock, with two digits as in every language here.
        result += piece.field == Field::hour ? QStringLiteral("HH") : piece.text;
    }
    return result;
}

bool hasAny(const std::set<Field>& fields, std::initializer_list<Field> any) {
    for (Field f : any) {
        if (fields.contains(f)) return true;
    }
    return false;
}

}  // namespace

QString qtSkeletonPattern(const QLocale& locale, const QString& skeleton) {
    const std::set<Field> wanted = skeletonFields(skeleton);
    QStringList parts;
    if (hasAny(wanted, {Field::weekday, Field::day, Field::month, Field::year})) {
        parts << keepFields(locale.dateFormat(QLocale::LongFormat), wanted);
    }
    if (hasAny(wanted, {Field::hour, Field::minute, Field::second})) {
        const auto length = wanted.contains(Field::second) ? QLocale::LongFormat : QLocale::ShortFormat;
        parts << keepFields(locale.timeFormat(length), wanted);
    }
    return parts.join(u' ');
}

QString formatSkeletonWithQt(const QDateTime& time, const QString& skeleton) {
    const QLocale locale(tr().localeName());
    return locale.toString(time.toLocalTime(), qtSkeletonPattern(locale, skeleton));
}

QString formatSkeleton(const QDateTime& time, const QString& skeleton) {
    const std::string language = tr().localeName().toStdString();
    const QString pattern = bestPattern(language, skeleton);
    if (!pattern.isEmpty()) {
        const QString written = icuFormat(language, pattern, static_cast<double>(time.toMSecsSinceEpoch()));
        if (!written.isEmpty()) return written;
    }
    return formatSkeletonWithQt(time, skeleton);
}

QString formatNumber(double value, int decimals) { return QLocale(tr().localeName()).toString(value, 'f', decimals); }

}  // namespace orvane
