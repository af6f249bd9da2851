/*
 * Checks how command-line arguments decide which kind of process runs and which options it gets.
 * The tests cover the choice of the panel by an exact --panel argument, the correction text and
 * self-test flag that EntryArguments::parse() adds to that kind, and the decoding of raw bytes
 * into strings. A last test starts the built program with a display that does not exist and
 * expects an orderly failure.
 */
#include <QProcess>
#include <QTest>

#include "entry/entry_arguments.h"
#include "entry/process_kind.h"

using namespace orvane;

class TestProcessKind : public QObject {
    Q_OBJECT
private slots:
    void kind_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("settings");
        QTest::newRow("no arguments") << QStringList{} << false;
        QTest::newRow("panel") << QStringList{"--panel"} << true;
        QTest::newRow("panel anywhere") << QStringList{"--correct", "Wort", "--panel"} << true;
        QTest::newRow("self-test") << QStringList{"--selftest"} << false;
        QTest::newRow("other letter case") << QStringList{"--Panel"} << false;
        QTest::newRow("trailing characters") << QStringList{"--panel=1"} << false;
        QTest::newRow("trailing space") << QStringList{"--panel "} << false;
        QTest::newRow("single dash") << QStringList{"-panel"} << false;
        QTest::newRow("inside a text") << QStringList{"--correct", "x --panel"} << false;
    }

    void kind() {
        QFETCH(QStringList, args);
        QFETCH(bool, settings);
        QCOMPARE(processKindFor(args) == ProcessKind::panel, settings);
    }

    void entryArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("correction");  // "<none>" when absent
        QTest::addColumn<bool>("selfTest");
        QTest::newRow("correction text") << QStringList{"--panel", "--correct", "Kleos"} << "Kleos" << false;
        // --correct takes the next argument as its text even when that looks like an option, yet
        // the same argument still counts as an option: the text is --selftest and the self-test
        // flag is set.
        QTest::newRow("text that looks like an option")
            << QStringList{"--correct", "--selftest", "--panel"} << "--selftest" << true;
        QTest::newRow("empty correction text") << QStringList{"--panel", "--correct", ""} << "" << false;
        // With nothing after it, --correct gives no text at all, which differs from the empty text
        // in the row above.
        QTest::newRow("correct as last argument") << QStringList{"--panel", "--correct"} << "<none>" << false;
        QTest::newRow("self-test") << QStringList{"--selftest"} << "<none>" << true;
        QTest::newRow("options are exact") << QStringList{"--Correct", "x", "--selftest=1"} << "<none>" << false;
    }

    void entryArguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, correction);
        QFETCH(bool, selfTest);
        const EntryArguments parsed = EntryArguments::parse(args);
        QCOMPARE(parsed.correctionText.value_or("<none>"), correction);
        QCOMPARE(parsed.selfTest, selfTest);
        QCOMPARE(parsed.kind, processKindFor(args));
    }

    void decodeArgumentsKeepsOrderAndEmptiesInvalidUtf8() {
        // The byte FF and the sequence ED A0 80, an encoded surrogate, are not valid UTF-8. Each
        // argument holding them becomes an empty string in its place, so later arguments keep
        // their index.
        const QStringList args =
            decodeArguments({"--panel", "\xC3\xA9t\xC3\xA9", "bad\xFF", "", "\xED\xA0\x80", "\xF0\x9F\x8E\xA4"});
        QCOMPARE(args, (QStringList{"--panel", "été", "", "", "", "🎤"}));
    }

    // The executable itself: no window, exit code 1.
    void runnerExitsWithOneWithoutAWindow() {
        const QString runner = ORVANE_BINARY_DIR "/runner/orvane_desktop";
        if (!QFile::exists(runner)) QSKIP("orvane_desktop is not built");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", ":nonexistent");
        process.setProcessEnvironment(env);
        process.start(runner, {"--panel"});
        QVERIFY(process.waitForFinished(30000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestProcessKind)
#include "tst_process_kind.moc"
