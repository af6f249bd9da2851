#include "input/insertion_check.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "core/async.h"
#include "input/focused_element.h"
#include "platform/focus_probe.h"

namespace orvane {

namespace {

// The text after its last line break: in a word processor each paragraph is an element of
// its own, and the caret ends in the last one.
QString lastLine(const QString& text) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)) from = i + 1;
    }
    return text.mid(from);
}

// Whether `needle` occurs in `hay` with at most `errors` letters changed, left out or added
// (the least edit distance of `needle` to any part of `hay`).
bool occursNearly(const QString& needle, const QString& hay, int errors) {
    const qsizetype m = needle.size();
    std::vector<int> column(std::size_t(m + 1));
    for (qsizetype i = 0; i <= m; ++i) column[std::size_t(i)] = int(i);
    if (column[std::size_t(m)] <= errors) return true;
    for (const QChar c : hay) {
        int diagonal = 0;  // the row above at the previous character of `hay`: a match may start anywhere
        column[0] = 0;
        for (qsizetype i = 1; i <= m; ++i) {
            const int up = column[std::size_t(i)];
            column[std::size_t(i)] =
                std::min({up + 1, column[std::size_t(i - 1)] + 1, diagonal + (needle[i - 1] == c ? 0 : 1)});
            diagonal = up;
        }
        if (column[std::size_t(m)] <= errors) return true;
    }
    return false;
}

}  // namespace

QString InsertionCheck::letters(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t code = decomposed[i].isHighSurrogate() && i + 1 < decomposed.size()
                                  ? QChar::surrogateToUcs4(decomposed[i], decomposed[i + 1])
                                  : char32_t(decomposed[i].unicode());
        if (code > 0xFFFF) ++i;
        if (QChar::isLetterOrNumber(code)) out += QString::fromUcs4(&code, 1).toCaseFolded();
    }
    return out;
}

bool InsertionCheck::arrived(const QString& inserted, const FieldText& before, const FieldText& after) {
    // Nothing changed: the keys went nowhere (the text may well be there from before).
    if (after == before) return false;
    const QString wanted = letters(lastLine(inserted)).right(tailLength);
    // A text without letters or digits at its end (an emoji, a line break): the change is
    // all there is to go by.
    if (wanted.isEmpty()) return true;
    return occursNearly(wanted, letters(QString::fromStdString(after.nearCaret)), int(wanted.size() / 4));
}

std::chrono::milliseconds InsertionCheck::stillLimit(bool typed, qsizetype length) {
    if (!typed) return limit;
    return limit + std::chrono::duration_cast<std::chrono::milliseconds>(perTypedCharacter * length);
}

Future<InsertionCheck::Verdict> InsertionCheck::confirm(FocusProbe& probe, QString inserted, FieldText before,
                                                        bool typed, std::function<bool()> goOn) {
    const qint64 still = stillLimit(typed, inserted.size()).count();
    QElapsedTimer clock;
    clock.start();
    Verdict verdict;
    bool readable = false, changed = false;
    std::optional<FieldText> last;
    qint64 stillSince = 0;  // when the field last changed, or the start
    for (;;) {
        if (goOn && !goOn()) {
            verdict.waitedMs = clock.elapsed();
            verdict.why = "vérification abandonnée";
            co_return verdict;
        }
        const std::optional<FocusedElement> now = FocusedElement::read(probe);
        ++verdict.reads;
        if (now && now->text()) {
            readable = true;
            if (*now->text() != before) changed = true;
            if (arrived(inserted, before, *now->text())) {
                verdict.outcome = Outcome::confirmed;
                verdict.waitedMs = clock.elapsed();
                co_return verdict;
            }
            if (last && *now->text() != *last) stillSince = clock.elapsed();
            last = *now->text();
        }
        const qint64 next = clock.elapsed() + pause.count();
        // A field that has changed is taking the typed text: however long it then rests (a
        // starved browser shows a long one in bursts, seconds apart), only `longest` ends the wait.
        if ((!(typed && changed) && next - stillSince > still) || next > longest.count()) break;
        co_await delay(pause);
    }
    verdict.waitedMs = clock.elapsed();
    const std::string reads =
        " (" + std::to_string(verdict.reads) + " lecture(s) en " + std::to_string(verdict.waitedMs) + " ms)";
    if (!readable) {
        verdict.outcome = Outcome::unreadable;
        verdict.why = "le champ n'a plus pu être lu après l'insertion" + reads;
    } else {
        verdict.outcome = Outcome::unconfirmed;
        verdict.why =
            changed ? "le texte près du curseur n'est pas celui inséré" + reads : "le champ n'a pas changé" + reads;
    }
    co_return verdict;
}

}  // namespace orvane
