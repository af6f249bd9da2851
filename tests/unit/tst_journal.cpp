/*
 * Checks how a time point is written for the journal and for the timings, and how lines are
 * appended to named files in the data folder. The stamps are tested over a table of microsecond
 * offsets from one fixed local second. The two log tests differ in whether the temporary data
 * folder has been created before the append.
 */
#include <QDateTime>
#include <QTest>
#include <filesystem>

#include "core/read_file.h"
#include "pill/journal.h"
#include "support/temp_data_folder.h"

using namespace orvane;
using namespace std::chrono;

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void timeStamps_data() {
        QTest::addColumn<qint64>("micros");  // after 2026-12-14 09:05:03 local time
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("timing");
        QTest::newRow("microseconds shown") << qint64(120451) << "2026-12-14 09:05:03.120451"
                                            << "2026-12-14T09:05:03.120451";
        // 120000 µs leaves nothing below the millisecond, so three decimals are enough; 120451 in
        // the row above leaves 451 and needs all six.
        QTest::newRow("whole milliseconds") << qint64(120000) << "2026-12-14 09:05:03.120"
                                            << "2026-12-14T09:05:03.120";
        QTest::newRow("whole second") << qint64(0) << "2026-12-14 09:05:03.000"
                                      << "2026-12-14T09:05:03.000";
        QTest::newRow("one microsecond") << qint64(1) << "2026-12-14 09:05:03.000001"
                                         << "2026-12-14T09:05:03.000001";
        QTest::newRow("just before the next second") << qint64(999999) << "2026-12-14 09:05:03.999999"
                                                     << "2026-12-14T09:05:03.999999";
    }

    void timeStamps() {
        QFETCH(qint64, micros);
        QFETCH(QString, journal);
        QFETCH(QString, timing);
        // The expected texts are local times, so the second is computed from local time too and
        // the test holds in any time zone.
        const qint64 secs = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3), Qt::LocalTime).toSecsSinceEpoch();
        const system_clock::time_point at{seconds(secs) + microseconds(micros)};
        QCOMPARE(QString::fromStdString(journalTime(at)), journal);
        QCOMPARE(QString::fromStdString(timingTime(at)), timing);
    }

    void logAppendsLines() {
        test::TempDataFolder data;
        const auto folder = data.create();
        Journal::append("journal.txt", "2026-12-14 09:05:03.120\n  ANNULÉE");
        // An empty text still adds its line end, hence the two newlines closing the expected
        // journal.
        Journal::append("journal.txt", "");
        Journal::append("timings.csv", "a;b;");
        QCOMPARE(readFileIfExists(folder / "journal.txt").value(), "2026-12-14 09:05:03.120\n  ANNULÉE\n\n");
        QCOMPARE(readFileIfExists(folder / "timings.csv").value(), "a;b;\n");
    }

    void logFailsWithoutDataFolder() {
        // The data folder is created at start-up; a write that cannot happen is an error.
        test::TempDataFolder data;
        // create() has not been called: the append must throw, not make the folder itself.
        QVERIFY_THROWS_EXCEPTION(std::filesystem::filesystem_error, Journal::append("journal.txt", "x"));
        QVERIFY(!std::filesystem::exists(data.folder()));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
