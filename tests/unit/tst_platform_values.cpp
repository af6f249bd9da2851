// Values the platform layer computes by itself: the instance lock names and the sounds.
#include <QtTest>

#include "platform/instance_lock.h"
#include "platform/sound_samples.h"

using namespace orvane;

class TestPlatformValues : public QObject {
    Q_OBJECT
private slots:
    // Each UTF-16 unit that is not kept turns into one underscore, without merging: the colon and
    // backslash after C give two, and ë gives one although it is two bytes in UTF-8.
    void lockName_data() {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows path") << "pill"
                                      << R"(C:\Users\u1\AppData\Roaming\orvane_desktop)"
                                      << "orvane_desktop_pill_C__Users_u1_AppData_Roaming_orvane_desktop";
        QTest::newRow("space and accent are one each")
            << "panel"
            << "/home/zoë x/.local/share/orvane_desktop"
            << "orvane_desktop_panel__home_zo__x__local_share_orvane_desktop";
        // The emoji is a surrogate pair in UTF-16, hence two underscores, not one for the
        // character or four for its UTF-8 bytes.
        QTest::newRow("beyond the BMP: two units") << "pill"
                                                   << "/a😀b"
                                                   << "orvane_desktop_pill__a__b";
    }
    void lockName() {
        QFETCH(QString, instance);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(InstanceLock::lockName(instance.toStdString(), folder.toStdString())),
                 expected);
    }

    void readyTone() {
        const auto note = SoundSamples::note();
        // 1920 samples at 16000 per second last 120 ms; the rise covers the first 240, the fall
        // the last 240.
        QCOMPARE(note.size(), size_t(1920));
        QCOMPARE(note.front(), 0);
        QCOMPARE(note.back(), 0);
        // Full amplitude from sample 240 to 1679: the sine at 15 % of full scale.
        for (int i : {240, 500, 1679}) {
            // 4915.05 is 0.15 * 32767.
            const double expected = 4915.05 * std::sin(2 * M_PI * 880 * i / 16000.0);
            QCOMPARE(note[i], std::int16_t(std::lround(expected)));
        }
        // Inside the rise the envelope scales the sine: i = 120 is half way.
        QCOMPARE(note[120], std::int16_t(std::lround(0.5 * 4915.05 * std::sin(2 * M_PI * 880 * 120 / 16000.0))));
        // A sample advances 11/200 of a cycle, so some samples meet the crest exactly, such as 350
        // at 19.25 cycles; 4915.05 rounds to 4915.
        QCOMPARE(*std::max_element(note.begin(), note.end()), std::int16_t(4915));
        const auto silence = SoundSamples::silence();
        QCOMPARE(silence.size(), size_t(16000));
        QVERIFY(std::all_of(silence.begin(), silence.end(), [](auto s) { return s == 0; }));
    }
};

// No window or widget is used here, so a core application is enough.
QTEST_GUILESS_MAIN(TestPlatformValues)
#include "tst_platform_values.moc"
