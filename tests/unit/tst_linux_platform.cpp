// The Linux layer where no desktop is needed: the instance lock, the microphone's chunks, and
// every service without a display (the documented fallbacks, never a hang or a crash).
#include <QtTest>

#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/x11/chunk_gatherer.h"
#include "platform/x11/flock_instance_lock.h"

using namespace orvane;

class TestLinuxPlatform : public QObject {
    Q_OBJECT
private slots:
    void instanceLock() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const std::string name = InstanceLock::lockName("pill", "/home/u/.local/share/orvane_desktop");
        FlockInstanceLock first, second;
        QVERIFY(first.acquire(name));
        QVERIFY(!second.acquire(name));  // another holder, as another process would be
        QVERIFY(second.acquire(InstanceLock::lockName("panel", "/home/u/.local/share/orvane_desktop")));
        QVERIFY(QFile::exists(QString::fromStdString(FlockInstanceLock::lockPath(name))));
    }

    // Reads of given lengths in, the lengths of the chunks delivered after each (0: none),
    // then the last chunk at the end of the stream. Bytes are numbered, so order and loss show.
    void microphoneChunks_data() {
        QTest::addColumn<QList<int>>("reads");
        QTest::addColumn<QList<int>>("delivered");
        QTest::addColumn<int>("last");
        QTest::newRow("first at once, then gathered")
            << QList<int>{320, 320, 320, 320, 320, 320} << QList<int>{320, 0, 0, 0, 1280, 0} << 320;
        QTest::newRow("long reads pass whole") << QList<int>{2000, 1300, 4000} << QList<int>{2000, 1300, 4000} << 0;
        QTest::newRow("split sample waits for its half") << QList<int>{321, 1279, 1} << QList<int>{320, 1280, 0} << 0;
        QTest::newRow("a lone byte first") << QList<int>{1, 1, 500} << QList<int>{0, 2, 0} << 500;
        QTest::newRow("odd byte at the end is no sample") << QList<int>{320, 101} << QList<int>{320, 0} << 100;
    }

    void microphoneChunks() {
        QFETCH(QList<int>, reads);
        QFETCH(QList<int>, delivered);
        QFETCH(int, last);
        ChunkGatherer gatherer(1280);
        for (int round = 0; round < 2; ++round) {  // a second stream starts over
            gatherer.reset();
            QByteArray in, out;
            for (qsizetype i = 0; i < reads.size(); ++i) {
                QByteArray read;
                for (int b = 0; b < reads[i]; ++b) read += char(in.size() + b);
                in += read;
                const QByteArray chunk = gatherer.add(read);
                QCOMPARE(chunk.size(), delivered[i]);
                out += chunk;
            }
            const QByteArray rest = gatherer.rest();
            QCOMPARE(rest.size(), last);
            out += rest;
            QCOMPARE(out, in.left(in.size() & ~qsizetype(1)));
        }
    }

    void withoutDisplay() {
        qputenv("DISPLAY", "");
        Platform p = createPlatform();
        QVERIFY_THROWS_EXCEPTION(PlatformError, p.keys->send({{KeyEvent::unicode, 'a', 0}}));
        QVERIFY(!p.keys->isKeyDown(vk::control));
        QVERIFY(!p.focus->read());
        QVERIFY(!p.hotkeys->isFree(mod::control, vk::space));
        QVERIFY_THROWS_EXCEPTION(PlatformError, p.hotkeys->registerHotkey(mod::control, vk::space, [] {}));
        QCOMPARE(p.idle->idleMs(), 0u);
        QVERIFY(!p.panelWindow->exists());
        p.panelWindow->show();
        p.panelWindow->close();
        QCOMPARE(p.clipboard->sequenceNumber(), p.clipboard->sequenceNumber());
        QVERIFY_THROWS_EXCEPTION(PlatformError, p.clipboard->content());
        QVERIFY(p.clipboard->setText("x").hasError());
    }
};

QTEST_GUILESS_MAIN(TestLinuxPlatform)
#include "tst_linux_platform.moc"
