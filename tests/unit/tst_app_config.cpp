/*
 * Checks how config.json is found, loaded and updated, and the atomic file write underneath,
 * against a throwaway data folder. A test makes its TempDataFolder first, because
 * AppConfig::file() works out its path from the environment at the moment it is called. Fixtures
 * go to disk as raw bytes, the static AppConfig functions run on them, and the file is read back
 * as bytes, so that key order, indentation and untouched content are checked along with the
 * values. Failures matter as much as values here: a file that exists but cannot be used has to
 * give an error, not the defaults.
 */
#include <QTest>
#include <filesystem>
#include <fstream>

#include "config/app_config.h"
#include "config/config_error.h"
#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/errors.h"
#include "core/read_file.h"
#include "l10n/l10n.h"
#include "support/temp_data_folder.h"

using namespace orvane;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Writes a fixture; JSON in the fixtures uses single quotes for readability.
void writeRaw(const fs::path& path, QByteArray bytes) {
    // Every single quote is replaced, so a fixture cannot contain an apostrophe. Bytes without one
    // are written as they are.
    bytes.replace('\'', '"');
    // The data folder does not exist until something creates it, and an ofstream makes no folders.
    fs::create_directories(path.parent_path());
    // Binary mode keeps line breaks and invalid UTF-8 as given. The unnamed stream closes at the
    // end of this statement, so the bytes are in the file before the caller goes on.
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// A missing file makes value() throw, which fails the test instead of passing for an empty file.
std::string readRaw(const fs::path& path) { return readFileIfExists(path).value(); }

// Every value of the record in the config.json shape, so that rows can name fields.
ordered_json asJson(const AppConfig& c) {
    // The order of the keys counts: missingFileGivesDefaults compares whole dumps, so a key added
    // here needs the same place in its literal.
    ordered_json j = {{"engine", c.engine()},
                      {"language_codes", c.languageCodes()},
                      {"keyterms", c.keyterms()},
                      {"insert_mode", c.insertMode()},
                      {"dictation_mode", c.dictationMode()},
                      {"hotkey", c.hotkey()},
                      {"paste_last_hotkey", c.pasteLastHotkey()},
                      {"correct_hotkey", c.correctHotkey()},
                      {"microphone", c.microphone()},
                      {"ready_sound", c.readySound()},
                      {"ui_language", c.uiLanguage()},
                      {"environment", c.environment()},
                      {"keep_recordings", c.keepRecordings()}};
    // An absent option becomes a JSON null instead of a missing key, so that at() in load() finds
    // it and a row can expect "null".
    auto opt = [&](const char* key, const std::optional<std::string>& v) {
        j[key] = v ? ordered_json(*v) : ordered_json();
    };
    // These three are appended after the list above, hence last in the expected literal too.
    opt("stt_prompt", c.sttPrompt());
    opt("llm_instruction", c.llmInstruction());
    opt("rewrite_mode", c.rewriteMode());
    return j;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared; a slot with a namesake ending in
// _data runs once for each row of that table.
class TestAppConfig : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults() {
        test::TempDataFolder data;
        // The literal pins the default values themselves. The comparison with AppConfig() further
        // down only ties load() to the default constructor, and would still pass if a default
        // changed in both.
        const ordered_json expected = {{"engine", "sync"},
                                       {"language_codes", ordered_json::array()},
                                       {"keyterms", ordered_json::array()},
                                       {"insert_mode", "paste"},
                                       {"dictation_mode", "toggle"},
                                       {"hotkey", "ctrl+space"},
                                       {"paste_last_hotkey", "ctrl+alt+x"},
                                       {"correct_hotkey", "ctrl+alt+l"},
                                       {"microphone", ""},
                                       {"ready_sound", false},
                                       {"ui_language", ""},
                                       {"environment", "production"},
                                       {"keep_recordings", false},
                                       {"stt_prompt", nullptr},
                                       {"llm_instruction", nullptr},
                                       {"rewrite_mode", nullptr}};
        QCOMPARE(asJson(AppConfig::load()).dump(), expected.dump());
        QVERIFY(AppConfig::load() == AppConfig());
        QVERIFY(!fs::exists(data.folder()));  // reading creates nothing
    }

    // A row either loads, and names one field with its expected value, or fails, and gives a
    // fragment of the error. Single quotes stand for double ones in content and value.
    void load_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field");     // checked when the load succeeds
        // Compared with the text dump() gives, so it has to be written compactly:
        // ['Kleos','Orvane'] without a space after the comma.
        QTest::addColumn<QByteArray>("value");  // JSON of the expected value
        // A fragment that begins with a double quote is the name of a key. load() tells the two
        // kinds of failure apart by that first character, so a fragment about the whole file must
        // not begin with one.
        QTest::addColumn<QString>("error");     // fragment of the error, empty when it loads

        // Only the field named is compared, so the null boolean needs the next row to itself.
        QTest::newRow("null takes the default")
            << QByteArray("{'engine': null, 'ready_sound': null}") << "engine" << QByteArray("'sync'") << "";
        QTest::newRow("null boolean") << QByteArray("{'ready_sound': null}") << "ready_sound" << QByteArray("false")
                                      << "";
        // Only keyterms is compared; the other keys show that a well-typed value for them is
        // accepted.
        QTest::newRow("values are read")
            << QByteArray(
                   "{'engine':'dictation','language_codes':['fr'],'keyterms':['Kleos','Orvane'],"
                   "'insert_mode':'type','hotkey':'ctrl+alt+h','microphone':'mic-2',"
                   "'ready_sound':true,'ui_language':'nl','environment':'test',"
                   "'keep_recordings':true,'stt_prompt':'p','rewrite_mode':'r'}")
            << "keyterms" << QByteArray("['Kleos','Orvane']") << "";
        QTest::newRow("dictation mode") << QByteArray("{'dictation_mode': 'hold'}") << "dictation_mode"
                                        << QByteArray("'hold'") << "";
        QTest::newRow("optional keys stay absent")
            << QByteArray("{'stt_prompt': 'p'}") << "llm_instruction" << QByteArray("null") << "";
        QTest::newRow("unknown keys are ignored")
            << QByteArray("{'future_option': [1, {'a': 2}], 'engine': 'x'}") << "engine" << QByteArray("'x'") << "";
        // asJson has no llm entry, so the row looks at the engine's default merely to show that
        // the load succeeded.
        QTest::newRow("valid llm") << QByteArray(
                                          "{'llm': {'url': 'https://llm.example/v1', 'headers': {'a': 'b'},"
                                          " 'model': 'm', 'extra': {'t': 1}}}")
                                   << "engine" << QByteArray("'sync'") << "";
        // The mark is dropped before decoding. dump() writes the accented letter as its two UTF-8
        // bytes, not as an escape, so the expected bytes equal those in the file.
        QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBF{\"microphone\": \"Micro \xC3\xA9\"}")
                                                    << "microphone" << QByteArray("\"Micro \xC3\xA9\"") << "";

        // One wrong element refuses the whole file, and the error names the list, not the position
        // in it.
        QTest::newRow("number among language codes")
            << QByteArray("{'language_codes': ['fr', 3]}") << "" << QByteArray() << "\"language_codes\"";
        QTest::newRow("string where a list is expected")
            << QByteArray("{'keyterms': 'Kleos'}") << "" << QByteArray() << "\"keyterms\"";
        QTest::newRow("boolean where a mode is expected")
            << QByteArray("{'dictation_mode': true}") << "" << QByteArray() << "\"dictation_mode\"";
        // Text is not converted to a boolean: 'yes' is an error, neither true nor the default
        // false.
        QTest::newRow("string where a boolean is expected")
            << QByteArray("{'ready_sound': 'yes'}") << "" << QByteArray() << "\"ready_sound\"";
        QTest::newRow("number where a string is expected")
            << QByteArray("{'hotkey': 5}") << "" << QByteArray() << "\"hotkey\"";
        // A key that asJson does not show still has its type checked.
        QTest::newRow("checked-only key of wrong type")
            << QByteArray("{'speaker_gender': 1}") << "" << QByteArray() << "\"speaker_gender\"";
        QTest::newRow("dictionary with an object")
            << QByteArray("{'dictionary': ['a', {}]}") << "" << QByteArray() << "\"dictionary\"";
        QTest::newRow("api key of wrong type")
            << QByteArray("{'assemblyai_api_key': false}") << "" << QByteArray() << "\"assemblyai_api_key\"";
        // Both url and headers are missing here, and the message has to name the url.
        QTest::newRow("llm with only a model")
            << QByteArray("{'llm': {'model': 'm'}}") << "" << QByteArray() << "\"llm.url\"";
        // headers has to be present, though it may be empty, as in the next row, where {} passes
        // and the url is what fails.
        QTest::newRow("llm without headers")
            << QByteArray("{'llm': {'url': 'https://a', 'model': 'm'}}") << "" << QByteArray() << "\"llm.headers\"";
        // The bracket that opens the IPv6 host is never closed, so the address cannot be parsed.
        QTest::newRow("llm url that is no address")
            << QByteArray("{'llm': {'url': 'http://[::1', 'headers': {}, 'model': 'm'}}") << "" << QByteArray()
            << "\"llm.url\"";
        // The key in the error is the whole dotted path, down to the header's own name.
        QTest::newRow("llm header that is not a string")
            << QByteArray("{'llm': {'url': 'https://a', 'headers': {'n': 1}, 'model': 'm'}}") << "" << QByteArray()
            << "\"llm.headers.n\"";
        QTest::newRow("llm extra that is not an object")
            << QByteArray("{'llm': {'url': 'https://a', 'headers': {}, 'model': 'm', 'extra': []}}") << ""
            << QByteArray() << "\"llm.extra\"";
        QTest::newRow("llm that is not an object") << QByteArray("{'llm': 'x'}") << "" << QByteArray() << "\"llm\"";
        QTest::newRow("not json") << QByteArray("{\"engine\": sync}") << "" << QByteArray() << "JSON invalide";
        // An empty file is not treated like a missing one: it is an error, where a missing file
        // gives the defaults.
        QTest::newRow("empty file") << QByteArray() << "" << QByteArray() << "JSON invalide";
        QTest::newRow("truncated") << QByteArray("{\"engine\": \"sy") << "" << QByteArray() << "JSON invalide";
        // Valid JSON, but not an object, hence another message than for text that does not decode.
        QTest::newRow("top level array") << QByteArray("[]") << "" << QByteArray() << "objet JSON";
        QTest::newRow("top level string") << QByteArray("\"x\"") << "" << QByteArray() << "objet JSON";
        // In UTF-8 the byte E9 opens a three-byte sequence, and the quote after it cannot continue
        // one.
        QTest::newRow("not utf-8") << QByteArray("{\"microphone\": \"Micro \xE9\"}") << "" << QByteArray()
                                   << "UTF-8 valide";
    }

    void load() {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        // Replaced here as well as in writeRaw, because content is compared with the bytes of the
        // file at the end.
        content.replace('\'', '"');
        value.replace('\'', '"');
        test::TempDataFolder data;
        writeRaw(AppConfig::file(), content);
        // Taken after the fixture is written and before the load, so a rewrite with identical
        // bytes can show too.
        const auto stamp = fs::last_write_time(AppConfig::file());

        if (error.isEmpty()) {
            const ordered_json got = asJson(AppConfig::load());
            // at() throws for a field asJson does not have, so a misspelt name in a row fails
            // instead of comparing null.
            QCOMPARE(QString::fromStdString(got.at(field.toStdString()).dump()), QString::fromUtf8(value));
        } else {
            try {
                AppConfig::load();
                QFAIL("the load should have failed");
            } catch (const ConfigError& e) {
                // French for the journal; the user's text names the same key, in the language.
                const QString text = QString::fromUtf8(e.what());
                QVERIFY2(text.startsWith("config.json : ") && text.contains(error), qPrintable(text));
                useLanguage("en");
                const QString user = errorText(e);
                QVERIFY2(user.startsWith("The file config.json cannot be used: "), qPrintable(user));
                // The fragment carries its straight quotes, while the user's text has curly ones.
                // "llm.url" is 9 characters with its quotes, and mid(1, 7) leaves llm.url to be
                // wrapped again.
                if (error.startsWith('"'))
                    QVERIFY2(user.contains(u'“' + error.mid(1, error.size() - 2) + u'”'), qPrintable(user));
            }
            // A failed load never touches the file; an update refuses a file it cannot decode.
            if (!error.startsWith('"')) QVERIFY_THROWS_EXCEPTION(FormatError, AppConfig::update({{"engine", "x"}}));
        }
        QCOMPARE(QByteArray::fromStdString(readRaw(AppConfig::file())), content);
        QCOMPARE(fs::last_write_time(AppConfig::file()), stamp);
        // A default-constructed iterator is the end, so this says that the folder is not empty.
        QCOMPARE(fs::directory_iterator(data.folder()) == fs::directory_iterator(), false);
        QCOMPARE(std::distance(fs::directory_iterator(data.folder()), fs::directory_iterator()),
                 1);  // no temporary file left behind
    }

    // Where the decoder stopped, as the user's editor counts: lines and columns from 1.
    void notJsonSaysWhere_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // On the second line two spaces, "engine" in columns 3 to 10, the colon and a space come
        // first, so the s of sync is in column 13.
        QTest::newRow("second line") << QByteArray("{\n  \"engine\": sync\n}") << 2 << 13;
        QTest::newRow("first byte") << QByteArray("x") << 1 << 1;
        // The input ends right after the line break, so the place reported is the start of a line
        // that has no characters.
        QTest::newRow("cut short after a line break") << QByteArray("{\"a\": 1,\n") << 2 << 1;
    }

    void notJsonSaysWhere() {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        QFETCH(int, column);
        test::TempDataFolder data;
        writeRaw(AppConfig::file(), content);
        try {
            AppConfig::load();
            QFAIL("the load should have failed");
        } catch (const ConfigError& e) {
            // The kind of problem is checked before the position, which has a meaning only for
            // text that does not decode.
            QCOMPARE(e.problem(), ConfigError::Problem::notJson);
            QCOMPARE(e.line(), line);
            QCOMPARE(e.column(), column);
        }
    }

    void updateKeepsOrderAndUnknownKeys() {
        test::TempDataFolder data;
        writeRaw(AppConfig::file(), "{'hotkey': 'ctrl+alt+h', 'custom': {'n': [1, 2]}, 'engine': 'sync'}");
        // Keys already in the file keep their place with the new value, so engine stays third; the
        // others are appended in the order given here. A null is stored as null and does not
        // remove the key.
        AppConfig::update({{"ui_language", "nl"},
                           {"engine", "dictation"},
                           {"microphone", nullptr},
                           {"language_codes", ordered_json::array({"fr"})},
                           {"ready_sound", true}});
        // The exact layout is part of the check: two spaces of indentation, one array element to a
        // line and no line break at the end.
        QCOMPARE(QString::fromStdString(readRaw(AppConfig::file())), QString("{\n"
                                                                             "  \"hotkey\": \"ctrl+alt+h\",\n"
                                                                             "  \"custom\": {\n"
                                                                             "    \"n\": [\n"
                                                                             "      1,\n"
                                                                             "      2\n"
                                                                             "    ]\n"
                                                                             "  },\n"
                                                                             "  \"engine\": \"dictation\",\n"
                                                                             "  \"ui_language\": \"nl\",\n"
                                                                             "  \"microphone\": null,\n"
                                                                             "  \"language_codes\": [\n"
                                                                             "    \"fr\"\n"
                                                                             "  ],\n"
                                                                             "  \"ready_sound\": true\n"
                                                                             "}"));
        const AppConfig c = AppConfig::load();
        QCOMPARE(c.uiLanguage(), "nl");
        QCOMPARE(c.microphone(), "");  // null reads as the default
        QCOMPARE(c.hotkey(), "ctrl+alt+h");
    }

    void updateCreatesMissingFolders() {
        test::TempDataFolder data;
        // Set after data exists, so that its destructor still puts the old APPDATA back. Neither
        // folder below appData() has been made, and their names hold a space and an accent. Going
        // through UTF-16 keeps the accent intact on its way to the UTF-8 value.
        qputenv("APPDATA", QString::fromStdU16String((data.appData() / "a b" / "Prénom").u16string()).toUtf8());
        AppConfig::update({{"ui_language", "de"}, {"language_codes", ordered_json::array()}});
        QCOMPARE(QString::fromStdString(readRaw(AppConfig::file())),
                 QString("{\n  \"ui_language\": \"de\",\n  \"language_codes\": []\n}"));
        QCOMPARE(AppConfig::load().uiLanguage(), "de");
    }

    void updateDoesNotCheckTypes() {
        // A wrongly typed value is written; only the next load notices it.
        test::TempDataFolder data;
        // The wrong type is already in the file, under a key the update does not mention.
        writeRaw(AppConfig::file(), "{'ready_sound': 'yes'}");
        AppConfig::update({{"hotkey", "ctrl+alt+k"}});
        QCOMPARE(QString::fromStdString(readRaw(AppConfig::file())),
                 QString("{\n  \"ready_sound\": \"yes\",\n  \"hotkey\": \"ctrl+alt+k\"\n}"));
        // The same 'yes' raises a ConfigError in load(), so a ConfigError can be caught as a
        // FormatError.
        QVERIFY_THROWS_EXCEPTION(FormatError, AppConfig::load());
    }

    void unreachableFileIsAnErrorNotDefaults() {
        test::TempDataFolder data;
        // A folder where config.json should be.
        fs::create_directories(AppConfig::file());
        // Falling back to the defaults here would hide the user's settings, and a later update
        // could then write over them.
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::load());
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::update({{"a", 1}}));
        // remove() deletes a folder only when it is empty and throws otherwise, so this call and
        // the next removal also fail the test if the refused update left a file behind.
        fs::remove(AppConfig::file());

        // A file where the data folder should be.
        fs::remove(data.folder());
        writeRaw(data.folder(), "x");
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::load());
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::update({{"a", 1}}));
        // The file standing in the way is not replaced by a folder.
        QCOMPARE(readRaw(data.folder()), "x");
    }

    void unreadableFolderIsAnError() {
        test::TempDataFolder data;
        writeRaw(AppConfig::file(), "{'engine': 'dictation'}");
        // Without the search permission on the folder, config.json cannot be reached, though it
        // exists.
        fs::permissions(data.folder(), fs::perms::none);
        const bool bypassed = fs::exists(AppConfig::file()) && readFileIfExists(AppConfig::file());
        // For a user whom permissions do not hold back, such as root, the test would prove
        // nothing. The mode is restored before QSKIP, which leaves the function at once.
        if (bypassed) {
            fs::permissions(data.folder(), fs::perms::owner_all);
            QSKIP("file permissions do not apply to this user");
        }
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::load());
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, AppConfig::update({{"a", 1}}));
        // Restored first, since the load that follows needs the folder; it then shows that the
        // refused update left the old content.
        fs::permissions(data.folder(), fs::perms::owner_all);
        QCOMPARE(AppConfig::load().engine(), "dictation");
    }

    void directory_data() {
        // An empty cell in either of the first two columns means that the variable is unset. Both
        // are set in the first row, to show that APPDATA goes before XDG_DATA_HOME.
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");  // "~" stands for the home folder
        QTest::newRow("APPDATA") << "/srv/roaming"
                                 << "/xdg"
                                 << "/srv/roaming/orvane_desktop";
        QTest::newRow("XDG_DATA_HOME") << ""
                                       << "/xdg/data"
                                       << "/xdg/data/orvane_desktop";
        QTest::newRow("default") << ""
                                 << ""
                                 << "~/.local/share/orvane_desktop";
        QTest::newRow("relative XDG_DATA_HOME ignored") << ""
                                                        << "rel/data"
                                                        << "~/.local/share/orvane_desktop";
    }

    void directory() {
        QFETCH(QString, appData);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        test::TempDataFolder data;  // restores APPDATA afterwards
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        // Kept apart from the value, because an unset variable and an empty one both read as an
        // empty array.
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        auto set = [](const char* name, const QString& v) {
            if (v.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, v.toUtf8());
        };
        set("APPDATA", appData);
        set("XDG_DATA_HOME", xdg);
        // Does nothing in the rows without "~", whose paths are absolute already.
        expected.replace("~", QDir::homePath());
        QCOMPARE(toQString(AppConfig::directory()), expected);
        QCOMPARE(toQString(AppConfig::file()), expected + "/config.json");
        // A variable that was not set is unset again, not left behind as an empty one.
        if (hadXdg)
            qputenv("XDG_DATA_HOME", oldXdg);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    void atomicWriteReplacesWholeFile_data() {
        QTest::addColumn<Durability>("durability");
        QTest::newRow("synced") << Durability::synced;
        QTest::newRow("handed over") << Durability::handedOver;
    }

    // Runs the same steps for each durability: replace a file, fail in a missing folder, fail on a
    // target that is a folder. The counts of directory entries build on one another, so a step
    // added in between changes the later ones.
    void atomicWriteReplacesWholeFile() {
        QFETCH(Durability, durability);
        test::TempDataFolder data;
        const fs::path path = data.create() / "f.json";
        // Longer than the second content, so bytes left over from it would show after "short".
        writeFileAtomically(path, "a longer first content", durability);
        // Set between the two writes: the second has to carry the mode of the file it replaces
        // over to the new one.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::owner_write);
        // What a write killed before its rename left beside the file is replaced, not left.
        if (durability == Durability::handedOver) writeRaw(fs::path(path) += ".part", "a killed write's rest");
        writeFileAtomically(path, "short", durability);
        QCOMPARE(readRaw(path), "short");
        QCOMPARE(fs::status(path).permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::group_read | fs::perms::owner_write);
        // Only f.json remains; the .part file laid down beside it for handedOver is gone as well.
        QCOMPARE(std::distance(fs::directory_iterator(data.folder()), fs::directory_iterator()), 1);
        // A missing folder is an error, and nothing is created.
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error,
                                 writeFileAtomically(data.folder() / "no" / "f", "x", durability));
        QVERIFY(!fs::exists(data.folder() / "no"));
        // A target that cannot be replaced (a folder of that name): an error, and no
        // temporary file is left beside it.
        fs::create_directory(data.folder() / "taken");
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, writeFileAtomically(data.folder() / "taken", "x", durability));
        // The two entries are f.json and the folder taken.
        QCOMPARE(std::distance(fs::directory_iterator(data.folder()), fs::directory_iterator()), 2);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
