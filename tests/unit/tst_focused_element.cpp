// Classification of the focused element and its journal line.
#include <QtTest>

#include "input/focused_element.h"
#include "platform/fake/fake_focus_probe.h"

using namespace orvane;

namespace {
// Turns a table integer into a three-state flag: -1 gives nullopt (not reported), 0 gives false
// (writable), 1 gives true (read-only). The value and caret columns both go through it.
std::optional<bool> flag(int v) { return v < 0 ? std::nullopt : std::optional<bool>(v == 1); }
}  // namespace

class TestFocusedElement : public QObject {
    Q_OBJECT
private slots:
    // A writable flag from either source is enough for "text": type 50000 with value 1 and caret 0
    // still expects it.
    void kind_data() {
        QTest::addColumn<int>("controlType");
        QTest::addColumn<int>("value");  // -1 none, 0 writable, 1 read-only
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("kind");
        QTest::newRow("writable edit in a toolbar") << 50021 << 0 << -1 << false << "text";
        QTest::newRow("rich editor, writable caret") << 50030 << -1 << 0 << false << "text";
        QTest::newRow("read-only document") << 50030 << 1 << -1 << false << "notText";
        QTest::newRow("read-only edit by caret") << 50004 << -1 << 1 << false << "notText";
        // Being read-only does not settle the kind without a matching type: 50004 and 50030 become
        // "notText", while 50033 stays "unknown".
        QTest::newRow("read-only pane") << 50033 << 1 << -1 << false << "unknown";
        QTest::newRow("button") << 50000 << -1 << -1 << false << "notText";
        QTest::newRow("title bar") << 50037 << -1 << -1 << false << "notText";
        QTest::newRow("value read-only, caret writable") << 50000 << 1 << 0 << false << "text";
        QTest::newRow("value flag wins over caret") << 50004 << 1 << 0 << false << "text";
        QTest::newRow("own writable edit") << 50004 << 0 << -1 << true << "text";
        // Same input as the next row except for own: with no flags, an own element is "notText"
        // where a foreign one stays "unknown".
        QTest::newRow("own anything else") << 50004 << -1 << -1 << true << "notText";
        QTest::newRow("nothing known") << 50004 << -1 << -1 << false << "unknown";
    }
    void kind() {
        QFETCH(int, controlType);
        QFETCH(int, value);
        QFETCH(int, caret);
        QFETCH(bool, own);
        QFETCH(QString, kind);
        const FocusedElement e(controlType, flag(value), flag(caret), "x.exe", own);
        QCOMPARE(QString::fromStdString(focusKindName(e.kind())), kind);
    }

    // The journal line prints false as "modifiable", true as "lecture" and a missing flag as "-".
    // The process name comes last, so an empty one leaves a trailing space that the expected
    // strings must keep.
    void textForm() {
        QCOMPARE(FocusedElement(50004, false, std::nullopt, "notepad.exe", false).toString(),
                 std::string("text type=50004 valeur=modifiable curseur=- notepad.exe"));
        QCOMPARE(FocusedElement(50030, true, true, "", false).toString(),
                 std::string("notText type=50030 valeur=lecture curseur=lecture "));
        QCOMPARE(FocusedElement::ownWindow().toString(), std::string("notText type=0 valeur=- curseur=- orvane"));
    }

    // The probe is changed step by step, so each check depends on the answer left by the one
    // before.
    void read() {
        FakeFocusProbe probe;
        QVERIFY(!FocusedElement::read(probe));

        // The leading true makes the result equal ownWindow(): the type, both writable flags and
        // the process name are all dropped.
        probe.answer = RawFocus{true, 50004, false, false, "whatever"};
        QCOMPARE(*FocusedElement::read(probe), FocusedElement::ownWindow());

        // No window has the keyboard focus: nothing takes the text, whatever else was read.
        probe.answer->noWindow = true;
        // The leading flag is still true from the previous answer, so this also proves that
        // noWindow takes precedence over it.
        const auto nowhere = FocusedElement::read(probe);
        QCOMPARE(*nowhere, FocusedElement::noWindow());
        QCOMPARE(nowhere->kind(), FocusKind::notText);
        QVERIFY(!nowhere->own());
        QCOMPARE(nowhere->toString(), std::string("notText type=0 valeur=- curseur=- "));

        // A fresh RawFocus clears noWindow, and its leading flag is false, so own() now depends on
        // the process name. Changing just that name to "mousepad" turns own() off.
        probe.answer = RawFocus{false, 50004, false, std::nullopt, "orvane_desktop"};
        QVERIFY(FocusedElement::read(probe)->own());
        probe.answer->processName = "mousepad";
        const auto other = FocusedElement::read(probe);
        QVERIFY(!other->own());
        QCOMPARE(other->kind(), FocusKind::text);
        probe.answer->processName = "";
        // Two empty names are equal but must not count as a match, or an unidentified process
        // would pass for the program itself.
        probe.ownName = "";
        QVERIFY(!FocusedElement::read(probe)->own());
    }
};

QTEST_GUILESS_MAIN(TestFocusedElement)
#include "tst_focused_element.moc"
