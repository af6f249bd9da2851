#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <string>

#include "core/future.h"
#include "platform/field_text.h"

namespace orvane {

class FocusProbe;

// Whether a text put into the focused field arrived there, told from the field's text
// around its caret before and after. Loose on purpose: an application's autocorrection,
// capitals, quotes and spacing do not count against it; only the letters and digits at the
// end of the text are looked for, allowing one error in four.
class InsertionCheck {
public:
    enum class Outcome {
        confirmed,    // the field shows the text
        unconfirmed,  // the field could be read, and does not show it within the wait
        unreadable,   // after the insertion the field could not be read: nothing is known
    };

    struct Verdict {
        Outcome outcome = Outcome::unreadable;
        int reads = 0;        // of the field, after the text was placed
        qint64 waitedMs = 0;  // from the start of the check to its verdict
        std::string why;      // for the journal when not confirmed (French, as the journal)
    };

    // Between two reads; the longest the field may stay as it is before the check gives up
    // (a long typed text arrives over seconds, and the field keeps changing meanwhile); and
    // the longest the check waits in all.
    static constexpr std::chrono::milliseconds pause{40};
    static constexpr std::chrono::milliseconds limit{2000};
    static constexpr std::chrono::milliseconds longest{15000};
    // A typed text adds this much per character to `limit`: an application working through
    // a long one may show nothing new for seconds (Firefox's accessibility tree follows its
    // page process, which is busy with the keys).
    static constexpr std::chrono::microseconds perTypedCharacter{3000};

    // How long the field may stay as it is, for a text of `length` characters.
    static std::chrono::milliseconds stillLimit(bool typed, qsizetype length);
    // The letters and digits looked for at the end of the text.
    static constexpr int tailLength = 24;

    // Whether `after`, read once `inserted` was placed where `before` was read, shows it.
    static bool arrived(const QString& inserted, const FieldText& before, const FieldText& after);

    // Reads the focused element again and again until it shows `inserted`, or until it has
    // stayed the same for the still limit (a typed text, once the field has changed: until
    // `longest` has passed). `before` is the field as read
    // just before the text was placed.
    // `typed`: the text was typed rather than pasted. `goOn`, when given, is asked before
    // each read: false gives up at once (unreadable).
    static Future<Verdict> confirm(FocusProbe& probe, QString inserted, FieldText before, bool typed,
                                   std::function<bool()> goOn = {});

    // Lower-case letters and digits only, accents taken off: what autocorrection and
    // spacing leave alone.
    static QString letters(const QString& text);
};

}  // namespace orvane
