/*
 * Covers a dictation kept on disk as a pair of files, kept.pcm for the audio and kept.json for the
 * account and progress. The first tests save, load and update a finished pair, then damage or age
 * it to see when loading gives nothing, throws, or removes the files. The journal tests write the
 * same pair piece by piece and read it back through the same load, so both writers must agree on
 * the format. Tests that write files by hand call create() first, while those that begin with a
 * save or a journal leave the folder to be made by it.
 */
#include <QTest>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "speech/kept_dictation.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given on every platform. The temporary stream is closed at the
// end of the statement, so the file is complete before the caller loads it.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The last two numbers of each segment are the times for transcribing and formatting. They are not
// zero here, so that the first test can show they are not stored.
const DictationProgress someProgress{{{"un", "Un.", 1200, 40, 50}, {"deux", "Deux.", 800, 30, 20}}, 64000, true};

}  // namespace

class TestKeptDictation : public QObject {
    Q_OBJECT

private slots:
    void savedDictationComesBackForItsAccount() {
        test::TempDataFolder data;
        const auto folder = data.folder();
        KeptDictation::save(folder, "uid-1", "PCMBYTES", someProgress);
        // The bytes are compared whole, which fixes the member order and the compact form. Only
        // audioMs is written of the three durations.
        QCOMPARE(
            test::readBytes(folder / "kept.json"),
            std::string(R"({"uid":"uid-1","bytes":64000,"command":true,"segments":[)"
                        R"({"raw":"un","text":"Un.","audioMs":1200},{"raw":"deux","text":"Deux.","audioMs":800}]})"));
        auto kept = KeptDictation::load(folder, "uid-1");
        QVERIFY(kept);
        QCOMPARE(kept->audio, std::string("PCMBYTES"));
        auto expected = someProgress;
        // The description carries neither of these two times, so they come back as zero.
        for (auto& s : expected.segments) s.transcribeMs = s.formatMs = 0;
        QCOMPARE(kept->progress, expected);

        // An update rewrites the description alone; the audio from the save must survive it, as
        // the last check here shows.
        KeptDictation::update(folder, "uid-1", DictationProgress{});
        kept = KeptDictation::load(folder, "uid-1");
        QCOMPARE(kept->progress, DictationProgress{});
        QCOMPARE(test::readBytes(folder / "kept.json"),
                 std::string(R"({"uid":"uid-1","bytes":0,"command":false,"segments":[]})"));
        QCOMPARE(kept->audio, std::string("PCMBYTES"));
    }

    void nothingToLoadLeavesTheFiles_data() {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<QString>("uid");
        QTest::newRow("audio without description") << false << "uid-1";
        QTest::newRow("another account") << true << "uid-2";
    }
    void nothingToLoadLeavesTheFiles() {
        QFETCH(bool, withDescription);
        QFETCH(QString, uid);
        test::TempDataFolder data;
        const auto folder = data.folder();
        KeptDictation::save(folder, "uid-1", "PCM", someProgress);
        // Each row needs its own cause: this one loses the description, the other keeps it and
        // asks for a different uid.
        if (!withDescription) fs::remove(folder / "kept.json");
        QVERIFY(!KeptDictation::load(folder, uid.toStdString()));
        QVERIFY(fs::exists(folder / "kept.pcm"));
        QCOMPARE(fs::exists(folder / "kept.json"), withDescription);
    }

    // A description of the wrong shape is the caller's to hear of; the files stay.
    void typeErrorsKeepTheFiles_data() {
        QTest::addColumn<QString>("json");
        // This is valid JSON with a number in the right place, yet 3200.5 is no whole count of
        // bytes and must be refused.
        QTest::newRow("bytes as a real number") << R"({"uid":"u","bytes":3200.5,"command":false,"segments":[]})";
        QTest::newRow("command missing") << R"({"uid":"u","bytes":0,"segments":[]})";
        QTest::newRow("segment duration as text")
            << R"({"uid":"u","bytes":0,"command":false,"segments":[{"raw":"a","text":"A","audioMs":"9"}]})";
        QTest::newRow("uid missing") << R"({"bytes":0,"command":false,"segments":[]})";
        // It parses as JSON, so it counts as a wrong shape and throws; text that does not parse is
        // handled by unusableFilesAreRemoved instead.
        QTest::newRow("not an object") << R"([1,2])";
    }
    void typeErrorsKeepTheFiles() {
        QFETCH(QString, json);
        test::TempDataFolder data;
        const auto folder = data.create();
        write(folder / "kept.pcm", "PCM");
        write(folder / "kept.json", json.toStdString());
        QVERIFY_THROWS_EXCEPTION(FormatError, KeptDictation::load(folder, "u"));
        QVERIFY(fs::exists(folder / "kept.pcm"));
        QVERIFY(fs::exists(folder / "kept.json"));
    }

    void unusableFilesAreRemoved_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("ageDays");
        QTest::newRow("not JSON") << "not json" << 0;
        // The description itself is well formed and belongs to the account asked for, so only its
        // age can make load remove the pair.
        QTest::newRow("eight days old") << R"({"uid":"u","bytes":0,"command":false,"segments":[]})" << 8;
    }
    void unusableFilesAreRemoved() {
        QFETCH(QString, json);
        QFETCH(int, ageDays);
        test::TempDataFolder data;
        const auto folder = data.create();
        write(folder / "kept.pcm", "PCM");
        write(folder / "kept.json", json.toStdString());
        // The time has to be set after the writing, which would otherwise stamp the file as new.
        // Eight days make 192 hours; a row with 0 leaves the file current.
        fs::last_write_time(folder / "kept.json", fs::file_time_type::clock::now() - std::chrono::hours(24 * ageDays));
        QVERIFY(!KeptDictation::load(folder, "u"));
        QVERIFY(!fs::exists(folder / "kept.pcm"));
        QVERIFY(!fs::exists(folder / "kept.json"));
    }

    // A save that cannot complete leaves no half-written pair behind.
    void failedSaveRemovesBothFiles() {
        test::TempDataFolder data;
        const auto folder = data.create();
        // A folder that is not empty stands where the description should go, so the audio can be
        // written but the description cannot. The save reports nothing to the caller, and the
        // check is that neither the old audio nor the new one remains.
        fs::create_directories(folder / "kept.json" / "blocked");
        write(folder / "kept.pcm", "OLD");
        KeptDictation::save(folder, "u", "NEW", someProgress);
        QVERIFY(!fs::exists(folder / "kept.pcm"));
        QVERIFY(!KeptDictation::load(folder, "u"));
    }

    // The dictation under way, journaled as it is recorded: what a crash leaves at any point
    // loads as a kept dictation with the audio so far and the progress stored last.
    void journalLeavesWhatLoadReads() {
        test::TempDataFolder data;
        const auto folder = data.folder();
        KeptJournal journal;
        QVERIFY(journal.open(folder, "uid-1", "dictation-1"));
        journal.append("AAAA");
        // Loaded while the journal is still open and before any update: open must already have
        // written a description with empty progress, and append must have reached the file.
        auto kept = KeptDictation::load(folder, "uid-1");
        QVERIFY(kept);
        QCOMPARE(kept->audio, std::string("AAAA"));
        QCOMPARE(kept->progress, DictationProgress{});
        QCOMPARE(kept->id, std::string("dictation-1"));

        journal.append("BBBB");
        journal.update(DictationProgress{{{"un", "Un.", 1200, 40, 50}}, 4, false});
        kept = KeptDictation::load(folder, "uid-1");
        QCOMPARE(kept->audio, std::string("AAAABBBB"));
        // The progress covers 4 of the 8 bytes now in the audio file. It may lag behind the audio,
        // because the two are stored by separate calls.
        QCOMPARE(kept->progress.bytes, std::int64_t(4));
        QCOMPARE(kept->progress.segments.size(), std::size_t(1));

        journal.discard();
        QVERIFY(!fs::exists(folder / "kept.pcm"));
        QVERIFY(!fs::exists(folder / "kept.json"));
        // After a discard the journal is closed for writing; a late append must not bring the
        // audio file back.
        journal.append("CCCC");
        QVERIFY(!fs::exists(folder / "kept.pcm"));
    }

    // A dictation already kept (of any account) is never overwritten by the journal; a lone
    // file left by a crash is.
    void journalLeavesAKeptDictationAlone() {
        test::TempDataFolder data;
        const auto folder = data.folder();
        KeptDictation::save(folder, "uid-2", "OTHER", someProgress);
        KeptJournal journal;
        // The refusal does not depend on the account: uid-1 may not replace what uid-2 has kept.
        // The append after a refused open has to be ignored.
        QVERIFY(!journal.open(folder, "uid-1", "d"));
        journal.append("NEW");
        QCOMPARE(KeptDictation::load(folder, "uid-2")->audio, std::string("OTHER"));

        // Without its description the audio is no longer a kept dictation, so the same journal
        // object can now open. The old bytes are replaced, not continued: the result is NEW, not
        // OTHERNEW.
        fs::remove(folder / "kept.json");
        QVERIFY(journal.open(folder, "uid-1", "d"));
        journal.append("NEW");
        // Release ends the journal and leaves both files for a later load, where discard removes
        // them.
        journal.release();
        QCOMPARE(KeptDictation::load(folder, "uid-1")->audio, std::string("NEW"));
    }

    void clearWithoutFilesDoesNothing() {
        test::TempDataFolder data;
        // Nothing has created the folder yet, so clear must accept a missing folder as well as
        // missing files.
        KeptDictation::clear(data.folder());
        KeptDictation::save(data.folder(), "u", "PCM", {});
        KeptDictation::clear(data.folder());
        QVERIFY(!fs::exists(data.folder() / "kept.pcm"));
        QVERIFY(!fs::exists(data.folder() / "kept.json"));
    }
};

QTEST_GUILESS_MAIN(TestKeptDictation)
#include "tst_kept_dictation.moc"
