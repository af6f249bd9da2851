/*
 * Checks which versions count as newer and when a manifest leads to an update offer. isNewer is
 * tested as a plain comparison, while newerVersion fetches from one LocalCloud shared by the
 * class, whose manifest each row replaces first. The failures tried, from a 404 to an unreachable
 * address, give an empty result and no exception.
 */
#include <QTest>

#include "cloud/update_check.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;

class TestUpdateCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;

private slots:
    void initTestCase() { cloud = std::make_unique<test::LocalCloud>(); }

    // The rows are written against a current version of 0.16.1 and must move with it.
    void isNewer_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "0.16.1" << false;
        QTest::newRow("patch") << "0.16.2" << true;
        QTest::newRow("minor") << "0.17" << true;
        QTest::newRow("major") << "1.0.0" << true;
        QTest::newRow("older patch") << "0.16.0" << false;
        // Parts compare as numbers: 9 is less than 16, though as text "9" would sort after "16".
        QTest::newRow("older minor") << "0.9.9" << false;
        QTest::newRow("build suffix") << "0.16.1+5" << false;
        QTest::newRow("longer") << "0.16.1.1" << true;
        QTest::newRow("shorter") << "0.16" << false;
        QTest::newRow("not a number") << "0.x.9" << false;
    }
    void isNewer() {
        QFETCH(QString, version);
        QFETCH(bool, newer);
        QCOMPARE(UpdateCheck::isNewer(version.toStdString()), newer);
    }

    void manifest_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("found");
        QTest::newRow("newer over https")
            << 200 << R"({"version":"0.17.0","url":"https://example.com/orvane.exe"})" << true;
        // The version is high enough, so only the missing https can refuse it.
        QTest::newRow("plain http") << 200 << R"({"version":"9.0","url":"http://example.com/orvane.exe"})" << false;
        QTest::newRow("not newer") << 200 << R"({"version":"0.16.1","url":"https://example.com/x"})" << false;
        QTest::newRow("404") << 404 << "<html>Not found</html>" << false;
        QTest::newRow("not JSON") << 200 << "version=1" << false;
        QTest::newRow("mistyped") << 200 << R"({"version":17,"url":"https://example.com/x"})" << false;
    }
    void manifest() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, found);
        cloud->setManifest(status, body.toStdString());
        auto result = test::await(UpdateCheck::newerVersion());
        QCOMPARE(result.has_value(), found);
        if (found) {
            // Only one row is found, so its values can stand here fixed; a second such row would
            // need columns for them.
            QCOMPARE(result->version, std::string("0.17.0"));
            QCOMPARE(result->url, std::string("https://example.com/orvane.exe"));
        }
    }

    void unreachableManifestGivesNothing() {
        QVERIFY(!test::await(UpdateCheck::newerVersion("http://127.0.0.1:9/orvane-desktop/version.json")));
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
