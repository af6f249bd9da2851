// Whether a placed text arrived, from the field's text around the caret before and after:
// loose for what applications do to a text, strict for keys that went nowhere; and the
// waiting check over a probe whose field shows the text late, never, or stops answering.
#include <QtTest>

#include "core/async.h"
#include "input/insertion_check.h"
#include "platform/fake/fake_focus_probe.h"
#include "support/test_support.h"

using namespace orvane;

namespace {

// A field holding `text`, with the caret at its end, or unknown when `caret` is false.
FieldText field(const QString& text, bool caret = true) {
    FieldText f;
    f.nearCaret = text.toStdString();
    f.length = long(text.size());
    if (caret) f.caret = long(text.size());
    return f;
}

}  // namespace

class TestInsertionCheck : public QObject {
    Q_OBJECT
private slots:
    void arrived_data() {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("caret");
        QTest::addColumn<bool>("arrived");
        const QString sentence = "the meeting is at noon, in room 12.";
        QTest::newRow("exactly") << sentence << "Notes: "
                                 << "Notes: " + sentence << true << true;
        QTest::newRow("into an empty field") << sentence << "" << sentence << true << true;
        QTest::newRow("capital, spacing, quotes") << QString::fromUtf8("\"it's\" the meeting at noon") << ""
                                                  << QString::fromUtf8("“It’s” the meeting at  noon ") << true << true;
        QTest::newRow("a word autocorrected") << "we recieve the parcels tomorrow"
                                              << ""
                                              << "we receive the parcels tomorrow" << true << true;
        QTest::newRow("accents taken off") << QString::fromUtf8("déjà vu à Zürich") << ""
                                           << "deja vu a Zurich" << true << true;
        QTest::newRow("a space added after") << "ends here."
                                             << "x "
                                             << "x ends here. " << true << true;
        QTest::newRow("last paragraph only") << "first line\nsecond line"
                                             << ""
                                             << "second line" << true << true;
        QTest::newRow("line breaks as spaces") << "first line\nsecond"
                                               << ""
                                               << "first line second" << true << true;
        QTest::newRow("caret unknown, in the middle") << "inserted words"
                                                      << "start  end"
                                                      << "start inserted words end" << false << true;
        QTest::newRow("only an emoji, field changed")
            << QString::fromUtf8("😀") << "a" << QString::fromUtf8("a😀") << true << true;
        QTest::newRow("nothing changed") << sentence << "Notes: "
                                         << "Notes: " << true << false;
        QTest::newRow("already there, nothing changed") << sentence << sentence << sentence << true << false;
        QTest::newRow("only an emoji, nothing changed") << QString::fromUtf8("😀") << "a"
                                                        << "a" << true << false;
        QTest::newRow("something else typed") << sentence << "Notes: "
                                              << "Notes: v" << true << false;
        QTest::newRow("only half of it") << "one two three four five six seven eight"
                                         << ""
                                         << "one two three four" << true << false;
    }
    void arrived() {
        QFETCH(QString, inserted);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, caret);
        QFETCH(bool, arrived);
        QCOMPARE(InsertionCheck::arrived(inserted, field(before, caret), field(after, caret)), arrived);
    }

    // The same text pasted again where it already stands: the caret has moved on, which
    // tells it apart from keys that went nowhere.
    void sameTextAgain() {
        const QString text = QString("repeated words ").repeated(40);
        FieldText before = field(text), after = field(text + text);
        // The window before the caret holds the same characters both times.
        before.nearCaret = after.nearCaret = text.right(FieldText::window).toStdString();
        QVERIFY(InsertionCheck::arrived(text, before, after));
        QVERIFY(!InsertionCheck::arrived(text, before, before));
    }

    void confirm_data() {
        QTest::addColumn<int>("showsAfter");  // reads until the field shows the text; -1 never
        QTest::addColumn<bool>("readable");   // the field answers after the insertion
        QTest::addColumn<int>("outcome");
        using Outcome = InsertionCheck::Outcome;
        QTest::newRow("at once") << 1 << true << int(Outcome::confirmed);
        QTest::newRow("late") << 6 << true << int(Outcome::confirmed);
        QTest::newRow("never") << -1 << true << int(Outcome::unconfirmed);
        QTest::newRow("no longer readable") << -1 << false << int(Outcome::unreadable);
    }
    void confirm() {
        QFETCH(int, showsAfter);
        QFETCH(bool, readable);
        QFETCH(int, outcome);
        FakeFocusProbe probe;
        const QString text = "hello there";
        probe.reader = [&]() -> std::optional<RawFocus> {
            RawFocus focus{false, 50004, false, std::nullopt, "mousepad"};
            if (readable) focus.text = field(showsAfter > 0 && probe.reads >= showsAfter ? "Hi. " + text : "Hi. ");
            return focus;
        };
        QElapsedTimer clock;
        clock.start();
        const InsertionCheck::Verdict verdict = test::await(InsertionCheck::confirm(probe, text, field("Hi. "), false));
        QCOMPARE(int(verdict.outcome), outcome);
        QCOMPARE(verdict.reads, probe.reads);
        if (outcome == int(InsertionCheck::Outcome::confirmed)) {
            QCOMPARE(verdict.reads, showsAfter);
            QVERIFY(verdict.why.empty());
        } else {
            // Bounded: about the limit, then given up.
            QVERIFY(clock.elapsed() >= InsertionCheck::limit.count() - InsertionCheck::pause.count());
            QVERIFY(clock.elapsed() < InsertionCheck::limit.count() + 1000);
            QVERIFY(!verdict.why.empty());
        }
    }

    // A long typed text arrives over seconds, steadily or in bursts with pauses longer than
    // the still limit (a starved browser): the check waits past its limit, and confirms once
    // the end of the text is there.
    void aTextArrivingSlowlyIsWaitedFor_data() {
        QTest::addColumn<int>("pauseReads");  // reads without change after the first letters
        QTest::newRow("steadily") << 0;
        QTest::newRow("with a pause past the limit") << int(InsertionCheck::limit / InsertionCheck::pause) + 10;
    }
    void aTextArrivingSlowlyIsWaitedFor() {
        QFETCH(int, pauseReads);
        FakeFocusProbe probe;
        const QString text = QString("one by one the letters of a long dictation arrive here");
        probe.reader = [&]() -> std::optional<RawFocus> {
            RawFocus focus{false, 50004, false, std::nullopt, "firefox-esr"};
            const int shown = probe.reads <= 4 ? probe.reads : std::max(4, probe.reads - pauseReads);
            focus.text = field(text.left(shown / 2));
            return focus;
        };
        const InsertionCheck::Verdict verdict = test::await(InsertionCheck::confirm(probe, text, field(""), true));
        QCOMPARE(int(verdict.outcome), int(InsertionCheck::Outcome::confirmed));
        QVERIFY(verdict.waitedMs > InsertionCheck::limit.count());
    }
};

QTEST_GUILESS_MAIN(TestInsertionCheck)
#include "tst_insertion_check.moc"
