// The Linux layer where no desktop is needed: the instance lock, and every service
// without a display (the documented fallbacks, never a hang or a crash).
#include <QtTest>

#include "platform/platform.h"
#include "platform/platform_error.h"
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
