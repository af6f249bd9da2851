// The outbox delivering to the local stand-in cloud through the real backend client: a
// refusal for good drops one pair, a dropped connection stops the flush and loses nothing,
// and no dictation is recorded twice.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <map>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "platform/fake/fake_secret_protector.h"
#include "speech/outbox.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
namespace fs = std::filesystem;
using Json = test::LocalCloud::Json;

class TestOutboxOverLocalCloud : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<Account> account;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Outbox> outbox;

    std::size_t pairsLeft() const {
        return std::size_t(std::distance(fs::directory_iterator(outbox->folder()), fs::directory_iterator()));
    }

    // The texts the stand-in recorded, in the order it got them.
    QStringList saved() {
        QStringList texts;
        for (const Json& r : cloud->requests(cloud->functionPath("desktopSave"), true)) {
            if (r.value("status", 0) != 200) continue;
            const Json body = Json::parse(r.value("body", std::string("{}")), nullptr, false);
            texts << QString::fromStdString(body.value("text", ""));
        }
        return texts;
    }

    int uploadsLanded() {
        int n = 0;
        for (const Json& r : cloud->requests("/signed-upload/")) n += r.value("status", 0) == 200;
        return n;
    }

    // Three dictations queued while the backend answers 503 (kept for a later flush).
    void queueThree() {
        cloud->fault(Json{{"path", cloud->functionPath("desktopSave")}, {"times", 3}, {"status", 503}, {"body", "{}"}});
        for (const char* text : {"first", "second", "third"})
            test::await(outbox->add(std::string(3200, '\x11'), text, text, 100, "en", false, std::nullopt, 40));
        QCOMPARE(pairsLeft(), std::size_t(6));
        cloud->clearRequests();
    }

private slots:
    void init() {
        cloud = std::make_unique<test::LocalCloud>();
        data = std::make_unique<QTemporaryDir>();
        cloud->createUser("ada@example.org", "secret12");
        account = std::make_unique<Account>(Environment::named("local"), fs::path(data->path().toStdString()),
                                            std::make_shared<FakeSecretProtector>());
        test::await(account->signIn("ada@example.org", "secret12"));
        backend = std::make_unique<Backend>(*account);
        outbox = std::make_unique<Outbox>(*backend, fs::path(data->path().toStdString()) / "outbox");
    }

    void cleanup() {
        outbox.reset();
        backend.reset();
        account.reset();
        cloud.reset();
    }

    // The second of three is refused for good (403): dropped; the others are delivered.
    void refusalForGoodDropsOnePair() {
        queueThree();
        cloud->fault(Json{{"path", cloud->functionPath("desktopSave")},
                          {"skip", 1},
                          {"times", 1},
                          {"status", 403},
                          {"body", R"({"error": {"status": "PERMISSION_DENIED", "message": "no"}})"}});
        test::await(outbox->flush());
        QCOMPARE(saved(), (QStringList{"first", "third"}));
        QCOMPARE(uploadsLanded(), 2);
        QCOMPARE(pairsLeft(), std::size_t(0));
    }

    // The connection drops during the second upload: the flush stops there with every
    // later pair kept; the next flush finishes without saving anything twice.
    void droppedConnectionKeepsTheRest() {
        queueThree();
        // Twice: the HTTP client sends a request again once when a reused connection dies.
        cloud->fault(Json{{"path", "/signed-upload/"}, {"skip", 1}, {"times", 2}, {"drop", true}});
        test::await(outbox->flush());  // stops quietly: the pairs wait for the next one
        QCOMPARE(saved(), (QStringList{"first", "second"}));
        QCOMPARE(uploadsLanded(), 1);
        QCOMPARE(pairsLeft(), std::size_t(4));

        test::await(outbox->flush());
        QCOMPARE(saved(), (QStringList{"first", "second", "third"}));
        QCOMPARE(uploadsLanded(), 3);
        QCOMPARE(pairsLeft(), std::size_t(0));
    }

    // The program stopped after desktopSave answered and before the sidecar recorded the
    // answer: the pair is found as it was filed and saved again. The account still holds
    // one recording, with its audio.
    void saveRepeatedAfterACrashMakesOneRecording() {
        cloud->fault(Json{{"path", cloud->functionPath("desktopSave")}, {"times", 1}, {"status", 503}, {"body", "{}"}});
        test::await(outbox->add(std::string(3200, '\x11'), "raw", "only once", 100, "en", false, std::nullopt, 40));
        std::map<fs::path, std::string> asFiled;
        for (const auto& entry : fs::directory_iterator(outbox->folder()))
            asFiled[entry.path()] = test::readBytes(entry.path());
        QCOMPARE(asFiled.size(), std::size_t(2));

        test::await(outbox->flush());
        QCOMPARE(pairsLeft(), std::size_t(0));
        for (const auto& [path, bytes] : asFiled) std::ofstream(path, std::ios::binary) << bytes;
        test::await(outbox->flush());
        QCOMPARE(pairsLeft(), std::size_t(0));

        QCOMPARE(saved(), (QStringList{"only once", "only once"}));
        const auto recordings = test::await(backend->recentRecordings());
        QCOMPARE(recordings.size(), std::size_t(1));
        QCOMPARE(uploadsLanded(), 2);
        const auto path = fs::path(data->path().toStdString()) / "audio.wav";
        test::await(backend->downloadAudio(recordings[0], path));
        QCOMPARE(test::readBytes(path), Outbox::wav(std::string(3200, '\x11')));
    }
};

QTEST_GUILESS_MAIN(TestOutboxOverLocalCloud)
#include "tst_outbox_over_localcloud.moc"
