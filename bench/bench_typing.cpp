// Typing throughput per application on the headless desktop, beside pasting the same text:
// characters per second until the application shows the whole text (ASCII and accented,
// about 1,000 characters each), how long the typing call itself holds the caller, and how
// long after the call the check that the text arrived takes to confirm it (where the field
// can be read; the paste's wait for the application to read the clipboard included).
// Prints figures only; an application that is not installed is named and left out.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

#include "core/async.h"
#include "input/focused_element.h"
#include "input/insertion_check.h"
#include "input/text_inserter.h"
#include "platform/x11/atspi_focus_probe.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_key_sender.h"
#include "support/desktop.h"
#include "support/test_support.h"
#include "support/typing_targets.h"

using namespace orvane;

namespace {

// Appends whole sentences until the length is reached, then cuts. The cut can fall just after a
// space, which trimming removes, so the result may be slightly shorter than asked. The length
// counts UTF-16 units, so an emoji takes two.
QString repeated(const QString& sentence, int length) {
    QString text;
    while (text.size() < length) text += sentence + ' ';
    return text.left(length).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
    test::HeadlessDesktop desktop;
    desktop.applyToThisProcess();
    QApplication app(argc, argv);
    X11KeySender keys;
    X11Clipboard clipboard;
    TextInserter inserter(keys, clipboard);
    AtspiFocusProbe probe;

    const QString ascii = repeated("The quick brown fox jumps over the lazy dog, 123 times (a+b)=c?", 1000);
    const QString accented =
        repeated(QString::fromUtf8("Grüße, François — ½ € déjà vu, naïve café, Łódź, ß, señor, ça va ✓ 😀"), 1000);

    std::printf("%-20s %-9s %-6s %8s %10s %12s\n", "target", "text", "way", "chars", "call ms", "shown ms (c/s)");
    for (const QString& name : test::TypingTarget::names()) {
        test::TypingTarget target(desktop, name);
        QString missing;
        if (!target.installed(&missing)) {
            std::printf("%-20s not installed (%s)\n", qPrintable(name), qPrintable(missing));
            continue;
        }
        if (!target.start()) {
            std::printf("%-20s did not start\n", qPrintable(name));
            continue;
        }
        for (const auto& [label, text] : {std::pair{"ascii", ascii}, std::pair{"accented", accented}}) {
            for (const bool paste : {false, true}) {
                if (paste && !target.pastes()) continue;
                target.clear(keys);
                QElapsedTimer t;
                t.start();
                if (paste)
                    test::await(inserter.paste(text));
                else
                    inserter.type(text);
                const double call = t.nsecsElapsed() / 1e6;
                const bool shown =
                    test::waitUntil([&] { return target.read(keys, inserter) == text; }, std::chrono::seconds(60));
                const double until = t.nsecsElapsed() / 1e6;
                if (shown)
                    std::printf("%-20s %-9s %-6s %8lld %10.0f %8.0f (%4.0f)\n", qPrintable(name), label,
                                paste ? "paste" : "type", qlonglong(text.size()), call, until,
                                text.size() / (until / 1000));
                else
                    std::printf("%-20s %-9s %-6s %8lld %10.0f   not shown exactly within 60 s\n", qPrintable(name),
                                label, paste ? "paste" : "type", qlonglong(text.size()), call);
                std::fflush(stdout);
            }
        }
        // The check after an insertion, on its own so that it shifts none of the figures
        // above: from the end of the call to the verdict, for a sentence and for the
        // 1,000 characters.
        for (const auto& [label, text] : {std::pair{"sentence", ascii.left(80)}, std::pair{"ascii", ascii}}) {
            for (const bool paste : {false, true}) {
                if (paste && !target.pastes()) continue;
                target.clear(keys);
                const std::optional<FocusedElement> before = FocusedElement::read(probe);
                if (!before || !before->text()) {
                    std::printf("%-20s check    %-6s %-8s the field cannot be read\n", qPrintable(name),
                                paste ? "paste" : "type", label);
                    continue;
                }
                if (paste)
                    test::await(inserter.paste(text));
                else
                    inserter.type(text);
                QElapsedTimer t;
                t.start();
                if (paste) test::await(inserter.untilPasteRead());
                const qint64 read = t.elapsed();
                const auto verdict = test::await(InsertionCheck::confirm(probe, text, *before->text(), !paste));
                std::printf(
                    "%-20s check    %-6s %-8s %4lld chars: %s after %5lld ms (%lld waiting for the paste "
                    "to be read, %d reads)\n",
                    qPrintable(name), paste ? "paste" : "type", label, qlonglong(text.size()),
                    verdict.outcome == InsertionCheck::Outcome::confirmed ? "confirmed" : "NOT CONFIRMED",
                    qlonglong(t.elapsed()), qlonglong(read), verdict.reads);
                std::fflush(stdout);
            }
        }
        target.stop();
    }
    return 0;
}
