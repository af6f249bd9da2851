#include <QTest>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cloud/backend_exception.h"
#include "core/errors.h"
#include "speech/outbox.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Reads four bytes, lowest first, starting at `at`; the caller makes sure they exist. Each goes
// through unsigned char, since a signed char of 0x80 or more would fill the upper bits with ones.
// The bytes 24 7D 00 00 give 0x24 + 0x7D00 = 36 + 32000 = 32036.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t((unsigned char)b[at]) | std::uint32_t((unsigned char)b[at + 1]) << 8 |
           std::uint32_t((unsigned char)b[at + 2]) << 16 | std::uint32_t((unsigned char)b[at + 3]) << 24;
}

// Binary mode keeps the bytes as given on every platform. The stream is a temporary, so the file
// is closed when the statement ends and its time can be changed on the next line. The parent
// folder must already exist.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Directory order is unspecified, hence the sort. Within a pair ".json" sorts before ".wav", so
// the sidecar comes first. A missing folder throws.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The backend calls, answered in-process; `failSave` / `failUpload` pick the text whose
// call fails and how.
struct FakeOutboxBackend {
    std::vector<std::string> saved;     // texts, in order
    std::vector<std::string> ids;       // their dictation identifiers
    std::vector<std::string> uploaded;  // addresses, in order
    std::map<std::string, std::exception_ptr> failSave, failUpload;

    // The functions hold a pointer to this object, so it has to outlive the Outbox that uses them;
    // the tests declare it first. Each future returned is already complete, so no event from
    // outside is needed to finish a flush.
    Outbox::Calls calls() {
        return {[this](DictationRecord r) -> Future<SavedDictation> {
                    // The failure returns before anything is recorded: `saved` and `ids` hold only
                    // saves that succeeded.
                    if (auto f = failSave.find(r.text); f != failSave.end())
                        return Future<SavedDictation>::failed(f->second);
                    saved.push_back(r.text);
                    // A missing identifier is stored as an empty string, so that `ids` and `saved`
                    // stay aligned by index.
                    ids.push_back(r.dictationId.value_or(""));
                    return Future<SavedDictation>::ready({"rec-" + r.text, "http://up/" + r.text});
                },
                [this](std::string address, std::string bytes) -> Future<void> {
                    if (auto f = failUpload.find(address); f != failUpload.end())
                        return Future<void>::failed(f->second);
                    // Refuses raw PCM, so a test that expects an upload also checks that the audio
                    // was wrapped first.
                    if (bytes.compare(0, 4, "RIFF") != 0)
                        return Future<void>::failed(std::make_exception_ptr(Error("not a WAV")));
                    uploaded.push_back(address);
                    return Future<void>::ready();
                }};
    }
};

}  // namespace

class TestOutbox : public QObject {
    Q_OBJECT

private slots:
    void wavLayout_data() {
        QTest::addColumn<int>("pcmBytes");
        QTest::newRow("no audio") << 0;
        QTest::newRow("one second") << 32000;
    }
    // The header takes 44 bytes and the samples follow untouched. With no audio the file is the
    // header alone.
    void wavLayout() {
        QFETCH(int, pcmBytes);
        const std::string pcm(std::size_t(pcmBytes), '\x5a');
        const auto w = Outbox::wav(pcm);
        QCOMPARE(w.size(), std::size_t(44 + pcmBytes));
        QCOMPARE(w.substr(0, 4), std::string("RIFF"));
        // This size counts what follows it, so it leaves out the first 8 bytes: 44 + 32000 - 8 =
        // 32036 for the longer row.
        QCOMPARE(le32(w, 4), std::uint32_t(pcmBytes + 36));
        QCOMPARE(w.substr(8, 8), std::string("WAVEfmt "));
        // The length 20 is given because the literal contains zero bytes; without it the string
        // would end at the first one.
        QCOMPARE(w.substr(16, 20), std::string("\x10\0\0\0\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0", 20));
        QCOMPARE(w.substr(36, 4), std::string("data"));
        QCOMPARE(le32(w, 40), std::uint32_t(pcmBytes));
        QVERIFY(w.substr(44) == pcm);
    }

    void addWritesThePairAndDeliversIt() {
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        // The upload is made to fail so that the pair stays on disk, where its files can be
        // examined.
        backend.failUpload["http://up/one"] = std::make_exception_ptr(IoError(IoError::Kind::refused, "down"));
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        // The add completes without an error even though the upload failed: the dictation is filed
        // and can go out later.
        test::await(outbox.add("PCM", "raw one", "one", 1500, "fr", true, std::nullopt, 420));
        QVERIFY(!outbox.flushing());
        const auto files = names(outbox.folder());
        QCOMPARE(files.size(), std::size_t(2));
        QCOMPARE(files[0].size(), std::size_t(16 + 5));  // microseconds since 1970, 16 digits
        const auto sidecar = test::readBytes(outbox.folder() / files[0]);
        QCOMPARE(backend.ids.size(), std::size_t(1));
        QCOMPARE(backend.ids[0].size(), std::size_t(36));  // a UUID, chosen before the save
        // Compared as text, which also fixes the order of the keys. A value that was not given is
        // written as null, and the address of the finished save stands at the end. The identifier
        // must be the one the backend received.
        const std::string expected =
            "{\"rawTranscription\":\"raw one\",\"text\":\"one\",\"audioMs\":1500,\"language\":\"fr\","
            "\"micStartMs\":420,\"micName\":null,\"micKeptAwake\":true,\"dictationId\":\"" +
            backend.ids[0] + "\",\"uploadUrl\":\"http://up/one\"}";
        QCOMPARE(sidecar, expected);
        QCOMPARE(test::readBytes(outbox.folder() / files[1]), Outbox::wav("PCM"));

        // The next flush goes on with the upload and records nothing twice.
        backend.failUpload.clear();
        // The sidecar now holds an address, so only the upload is left. A second save would show
        // as another "one" in `saved`.
        test::await(outbox.flush());
        QCOMPARE(backend.saved, std::vector<std::string>{"one"});
        QCOMPARE(backend.uploaded, std::vector<std::string>{"http://up/one"});
        QVERIFY(names(outbox.folder()).empty());
    }

    // Three pairs, the second failing: refused for good (dropped) or by the network (the
    // flush stops there and keeps the order).
    void secondOfThreeFails_data() {
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<QStringList>("delivered");
        // Counts files, not pairs: with "b" and "c" both kept, 2 x 2 = 4.
        QTest::addColumn<int>("left");
        QTest::newRow("403 drops the pair") << true << QStringList{"a", "c"} << 0;
        QTest::newRow("network failure stops the flush") << false << QStringList{"a"} << 4;
    }
    void secondOfThreeFails() {
        QFETCH(bool, forGood);
        QFETCH(QStringList, delivered);
        QFETCH(int, left);
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        // Each add flushes from the oldest pair on and stops at "a", so "b" and "c" queue up
        // behind it. Without this failure each would be delivered as soon as it was added.
        backend.failSave["a"] = std::make_exception_ptr(IoError(IoError::Kind::refused, "later"));
        for (const char* t : {"a", "b", "c"})
            test::await(outbox.add("PCM", t, t, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        backend.failSave.clear();
        // The save of "b" succeeds and only its upload fails, so the kind of the error alone
        // decides between dropping and stopping.
        backend.failUpload["http://up/b"] = forGood ? std::make_exception_ptr(BackendException(403, "expired"))
                                                    : std::make_exception_ptr(IoError(IoError::Kind::broken, "reset"));
        test::await(outbox.flush());
        QStringList got;
        for (const auto& u : backend.uploaded) got << QString::fromStdString(u).remove("http://up/");
        QCOMPARE(got, delivered);
        QCOMPARE(int(names(outbox.folder()).size()), left);
    }

    // Two pairs that end without any call: one whose sidecar is too old, and one whose text is
    // already saved but whose audio is gone, which leaves nothing to upload.
    void expiredAndAudiolessPairs() {
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        // Creating an Outbox does not create its folder, and write() needs it.
        fs::create_directories(outbox.folder());
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 8);
        write(outbox.folder() / "1000000000000001.json", R"({"rawTranscription":"x","text":"old","audioMs":1})");
        write(outbox.folder() / "1000000000000001.wav", Outbox::wav("P"));
        // Age is taken from the file's modification time, not from its name. It has to be set
        // after the write, which would reset it.
        fs::last_write_time(outbox.folder() / "1000000000000001.json", old);
        write(outbox.folder() / "1000000000000002.json",
              "{\"rawTranscription\":\"x\",\"text\":\"done\",\"audioMs\":1,\"uploadUrl\":\"http:/"
              "/up/done\"}");
        test::await(outbox.flush());
        QVERIFY(backend.saved.empty());
        QVERIFY(backend.uploaded.empty());
        QVERIFY(names(outbox.folder()).empty());
    }

    // A sidecar that cannot be read no longer holds back the pairs behind it, and a crash
    // that left audio without its sidecar leaves nothing behind for ever.
    void unreadableSidecarAndLoneAudio() {
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        fs::create_directories(outbox.folder());
        // Two kinds of unreadable sidecar: this one is not JSON at all, the later one is valid
        // JSON with a number where the text belongs.
        write(outbox.folder() / "1000000000000001.json", "{broken");
        write(outbox.folder() / "1000000000000001.wav", Outbox::wav("P"));
        write(outbox.folder() / "1000000000000002.json", R"({"rawTranscription":"x","text":7,"audioMs":1})");
        write(outbox.folder() / "1000000000000003.json", R"({"rawTranscription":"x","text":"next","audioMs":1})");
        write(outbox.folder() / "1000000000000003.wav", Outbox::wav("P"));
        write(outbox.folder() / "1000000000000004.wav", Outbox::wav("lone, fresh"));
        write(outbox.folder() / "1000000000000005.wav", Outbox::wav("lone, old"));
        fs::last_write_time(outbox.folder() / "1000000000000005.wav",
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));

        // The error is reported only after the rest of the folder has been handled, which is why
        // "next" is delivered although the flush throws.
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(outbox.flush()));
        // The flag must be cleared on failure too, or no later flush could start.
        QVERIFY(!outbox.flushing());
        QCOMPARE(backend.uploaded, std::vector<std::string>{"http://up/next"});
        // Both unreadable sidecars stay, and so does the audio of the first. The fresh lone WAV
        // stays as well, since its sidecar might still come; only the one eight days old is
        // removed.
        QCOMPARE(names(outbox.folder()), (std::vector<std::string>{"1000000000000001.json", "1000000000000001.wav",
                                                                   "1000000000000002.json", "1000000000000004.wav"}));
    }

    // What a crash while filing leaves: the sidecar, written first, under its pending name,
    // with or without the audio written after it. The next flush completes and delivers it,
    // the text even when its audio never landed; a given identifier is kept. When the same
    // dictation is filed again with its audio (kept, it is filed anew at the next start), the
    // audio-less sidecar is dropped unsaved and the recording gets its audio.
    void interruptedFilingIsDelivered_data() {
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<QString>("laterId");
        QTest::addColumn<std::vector<std::string>>("saved");
        QTest::addColumn<int>("uploads");
        using Texts = std::vector<std::string>;
        QTest::newRow("sidecar and audio, sidecar not yet renamed")
            << true << "d-2" << Texts{"cut short", "later"} << 2;
        QTest::newRow("sidecar only") << false << "d-2" << Texts{"cut short", "later"} << 1;
        QTest::newRow("sidecar only, filed again") << false << "d-1" << Texts{"later"} << 1;
        QTest::newRow("sidecar and audio, filed again") << true << "d-1" << Texts{"cut short", "later"} << 2;
    }
    void interruptedFilingIsDelivered() {
        QFETCH(bool, withAudio);
        QFETCH(QString, laterId);
        QFETCH(std::vector<std::string>, saved);
        QFETCH(int, uploads);
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        fs::create_directories(outbox.folder());
        write(outbox.folder() / "1000000000000001.pending",
              R"({"rawTranscription":"x","text":"cut short","audioMs":1,"dictationId":"d-1"})");
        if (withAudio) write(outbox.folder() / "1000000000000001.wav", Outbox::wav("P"));
        test::await(outbox.add("PCM", "r", "later", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               laterId.toStdString()));
        QCOMPARE(backend.saved, saved);
        QCOMPARE(backend.uploaded.size(), std::size_t(uploads));
        QCOMPARE(backend.ids.back(), laterId.toStdString());
        QVERIFY(names(outbox.folder()).empty());
    }

    // A flush asked for while one runs (the start-up flush, then a dictation filed) is not
    // lost: the running one goes through the folder again once it is done.
    void flushAskedForWhileOneRuns() {
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Promise<SavedDictation> answer;
        auto calls = backend.calls();
        auto save = calls.save;
        int saves = 0;
        calls.save = [&](DictationRecord r) { return ++saves == 1 ? answer.future() : save(std::move(r)); };
        Outbox outbox(calls, data.folder() / "outbox");
        auto first = outbox.add("PCM", "r", "t", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(outbox.flushing());
        auto second = outbox.add("PCM", "r2", "t2", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(second.isReady());  // returned at once; the running flush takes the pair
        answer.set(SavedDictation{"r", "http://up/t"});
        test::await(first);
        QCOMPARE(saves, 2);
        QCOMPARE(backend.saved, std::vector<std::string>{"t2"});
        QVERIFY(names(outbox.folder()).empty());
        QVERIFY(!outbox.flushing());
    }

    // A folder that cannot be written (here a file stands in its place, as a full disk
    // refuses the files): the dictation is held in memory and delivered from there, its save
    // never repeated; once the folder takes files again, a held one is filed and goes out
    // with the identifier it was first saved under.
    void unwritableFolderHoldsTheDictation() {
        test::TempDataFolder data;
        // The data folder has to exist before a file can be put where the outbox folder belongs.
        data.create();
        FakeOutboxBackend backend;
        const fs::path folder = data.folder() / "outbox";
        write(folder, "not a folder");
        Outbox outbox(backend.calls(), folder);
        backend.failUpload["http://up/one"] = std::make_exception_ptr(IoError(IoError::Kind::refused, "down"));
        // The save succeeds and the upload fails, so what is held in memory must also remember the
        // address, or the next flush would save again.
        test::await(outbox.add("PCM", "r", "one", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "d-1"));
        QCOMPARE(outbox.held(), std::size_t(1));
        backend.failUpload.clear();
        test::await(outbox.flush());
        QCOMPARE(outbox.held(), std::size_t(0));
        QCOMPARE(backend.saved, std::vector<std::string>{"one"});
        QCOMPARE(backend.uploaded, std::vector<std::string>{"http://up/one"});

        backend.failSave["two"] = std::make_exception_ptr(IoError(IoError::Kind::refused, "down"));
        test::await(outbox.add("PCM", "r", "two", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "d-2"));
        QCOMPARE(outbox.held(), std::size_t(1));
        // Removing the file frees the name, so that the folder can be created there.
        fs::remove(folder);
        backend.failSave.clear();
        test::await(outbox.flush());
        QCOMPARE(outbox.held(), std::size_t(0));
        // "d-2" appears once because the refused save was not recorded; the retry used the same
        // identifier.
        QCOMPARE(backend.ids, (std::vector<std::string>{"d-1", "d-2"}));
        QCOMPARE(backend.uploaded.size(), std::size_t(2));
        // Listing a missing folder would throw, so this also shows that the folder was created.
        QVERIFY(names(folder).empty());
    }

    // The outbox goes (the program quits) while a held dictation's upload is under way: the
    // upload's end must not reach it.
    void outboxGoneDuringAHeldUpload() {
        test::TempDataFolder data;
        data.create();
        FakeOutboxBackend backend;
        const fs::path folder = data.folder() / "outbox";
        write(folder, "not a folder");
        auto calls = backend.calls();
        // The promise is shared with the function, so it remains usable after the outbox and its
        // copy of the calls are destroyed.
        auto upload = std::make_shared<Promise<void>>();
        calls.uploadAudio = [upload](std::string, std::string) { return upload->future(); };
        auto outbox = std::make_unique<Outbox>(calls, folder);
        auto filed = outbox->add("PCM", "r", "one", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "d-1");
        QVERIFY(outbox->flushing());  // saved, its upload under way
        // The order is the point of the test: the outbox is destroyed first and the upload fails
        // afterwards, so whatever was waiting for the upload runs without an outbox to touch.
        outbox.reset();
        upload->fail(std::make_exception_ptr(IoError(IoError::Kind::aborted, "closed")));
        QCOMPARE(backend.saved, std::vector<std::string>{"one"});
    }

    // A missing folder means there is nothing to send. The flush completes normally and does not
    // create the folder.
    void flushWithoutFolderDoesNothing() {
        test::TempDataFolder data;
        FakeOutboxBackend backend;
        Outbox outbox(backend.calls(), data.folder() / "outbox");
        test::await(outbox.flush());
        QVERIFY(!fs::exists(outbox.folder()));
    }
};

QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
