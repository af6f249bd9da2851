// Secret protection through a real keyring: a private session bus and an unlocked
// gnome-keyring-daemon, both started here and stopped by their pids.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cloud/account.h"
#include "platform/x11/secret_service_protector.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
namespace fs = std::filesystem;

// Runs SecretServiceProtector against a keyring daemon on its own bus, with home, runtime and XDG
// folders redirected into a temporary directory. Setup starts the bus, then the keyring, and goes
// on only once a probe secret can be protected. The tests share that keyring: the first checks
// sealing, unsealing and refusal of altered data, the second clears the key, which affects
// whatever would run after it.
class TestSecretServiceProtector : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // Declared after home, so both processes are destroyed before the directory they use is
    // removed.
    QProcess bus, keyring;

private slots:
    void initTestCase() {
        // A skip here skips every test; cleanup still runs, and killing a process that never
        // started does nothing.
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() ||
            QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            QSKIP("dbus-daemon or gnome-keyring-daemon missing");
        const auto root = home.path();
        for (auto sub : {"run", "data", "config", "cache"}) QDir(root).mkpath(sub);
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set before either start, because a child process inherits the environment as it is at
        // launch.
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + "/run").toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
        const auto socket = root + "/run/bus";
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).toUtf8());
        // Without --nofork the daemon would detach, and killing this QProcess would leave it
        // running.
        bus.start("dbus-daemon", {"--session", "--nofork", "--address=unix:path=" + socket});
        QVERIFY(bus.waitForStarted());
        // waitForStarted only tells that the program launched; the socket file appears a little
        // later.
        QVERIFY(test::waitUntil([&] { return QFile::exists(socket); }));
        // The keyring must be unlocked before any Secret Service client touches the bus.
        keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(keyring.waitForStarted());
        keyring.write("test-password");
        // End of input marks the end of the password.
        keyring.closeWriteChannel();
        // Give the daemon time to read the password and open the login keyring before the
        // first client call reaches it.
        QTest::qWait(1500);
        QVERIFY(test::waitUntil([] {
            try {
                SecretServiceProtector p;
                p.protect("probe");
                return true;
            } catch (const SecretProtectionError& e) {
                qWarning("keyring not ready: %s", e.what());
                return false;
            }
        }));
    }
    void cleanupTestCase() {
        // The keyring goes first, since it is a client of the bus.
        for (auto* p : {&keyring, &bus}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }

    void protectsForThisUserOnly() {
        SecretServiceProtector writer;
        const std::string secret = "rt.refresh-token-value";
        auto sealed = writer.protect(secret);
        QVERIFY(sealed.find(secret) == std::string::npos);
        QVERIFY(sealed != writer.protect(secret));  // a fresh nonce each time
        // Gets nothing from writer, so the key has to come from the keyring.
        SecretServiceProtector reader;              // another process of the same user
        QCOMPARE(reader.unprotect(sealed), secret);

        auto damaged = sealed;
        // Flips the lowest bit of the middle byte.
        damaged[damaged.size() / 2] ^= 1;
        QVERIFY_THROWS_EXCEPTION(SecretProtectionError, reader.unprotect(damaged));
        QVERIFY_THROWS_EXCEPTION(SecretProtectionError, reader.unprotect("not protected"));
    }

    void aSessionWhoseKeyIsGoneIsSignedOut() {
        test::LocalCloud cloud;
        cloud.createUser("kim@example.com", "secret1");
        QTemporaryDir data;
        fs::path folder = data.path().toStdString();
        {
            // The scope destroys this account, so the next one can only restore the session from
            // the folder.
            Account a(Environment::named("local"), folder, std::make_shared<SecretServiceProtector>());
            test::await(a.signIn("kim@example.com", "secret1"));
        }
        Account same(Environment::named("local"), folder, std::make_shared<SecretServiceProtector>());
        // Shows the session restores while the key exists, so the later failure comes from
        // clearing it.
        QVERIFY(same.signedIn());
        // Another user's keyring does not hold this key: remove it from ours.
        auto cleared = QProcess::execute("secret-tool", {"clear", "purpose", "secret-protection"});
        if (cleared != 0) QSKIP("secret-tool missing");
        Account other(Environment::named("local"), folder, std::make_shared<SecretServiceProtector>());
        QVERIFY(!other.signedIn());
        // The file remains, so a missing session file does not explain the signed-out state.
        QVERIFY(fs::exists(folder / "session.json"));
    }
};

QTEST_GUILESS_MAIN(TestSecretServiceProtector)
#include "tst_secret_service_protector.moc"
