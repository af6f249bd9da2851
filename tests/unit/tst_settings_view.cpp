// The settings view against the local stand-in over HTTP: the value rules of its rows, the
// loads and their failures, optimistic preference writes, the closing-formula and
// dictionary editors, local settings written to config.json, the app language, log out.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "config/app_config.h"
#include "l10n/l10n.h"
#include "panel/kleos/kleos_page.h"
#include "panel/recordings/recordings_page.h"
#include "panel/settings/setting_options.h"
#include "panel/settings/settings_view.h"
#include "panel/settings/shortcut_dialog.h"
#include "panel/settings/texts_by_language_page.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/navigator.h"
#include "panel/shell/notice.h"
#include "panel/shell/panel.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/row.h"
#include "panel/signin/sign_in_view.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// The tests drive a whole Panel, signed in to the local cloud, and judge it from both ends: what
// its rows show and what reached the user document or config.json. A test first prepares
// preferences, config file, fakes and faults, then calls open(), since that is where the view
// starts its loads; what is changed after open() stands for something that happens while the view
// is up. Rows are then clicked through the helpers, and cloud requests and files are read back.
// Panel, account and data folder are made anew for each test, while the cloud and its one user
// last for the whole run.
const std::string email = "sam@example.com";
const std::string password = "secret1";
const std::string firestore = "/v1/projects/orvane-local/databases/(default)/documents/users/";

// Comparing the dumped text lets QCOMPARE print both sides and keeps types apart: the number 1
// dumps as 1, the string as "1" with its quotes.
QString js(const Json& value) { return QString::fromStdString(value.dump()); }

// A plain value in Firestore's typed form, whole numbers of either sign included.
Json typed(const Json& value) {
    // Maps and arrays recurse, so {"gender": "male"} becomes {"mapValue": {"fields": {"gender":
    // {"stringValue": "male"}}}}.
    if (value.is_object()) {
        // Starting from an explicit object makes an empty map come out as "fields": {}; a default
        // Json would leave null there. init() stores just such an empty map.
        Json fields = Json::object();
        for (const auto& [key, member] : value.items()) fields[key] = typed(member);
        return {{"mapValue", {{"fields", fields}}}};
    }
    if (value.is_array()) {
        Json values = Json::array();
        for (const Json& member : value) values.push_back(typed(member));
        return {{"arrayValue", {{"values", values}}}};
    }
    if (value.is_string()) return {{"stringValue", value}};
    if (value.is_boolean()) return {{"booleanValue", value}};
    // Has to come before is_number(), which is true for whole numbers too. Firestore's JSON
    // carries integers as decimal strings, hence dump(): 8 becomes {"integerValue": "8"}.
    if (value.is_number_integer()) return {{"integerValue", value.dump()}};
    if (value.is_number()) return {{"doubleValue", value}};
    return {{"nullValue", nullptr}};
}

}  // namespace

// The members are declared so that the panel, which is built on the account and the fakes, is
// destroyed before them. cleanup() follows the same order by hand, and the fakes are replaced only
// in the next init(), when no panel uses them any more.
class TestSettingsView : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    // The id of the one user made in initTestCase(); init() signs in as that user again after each
    // reset of the cloud.
    std::string uid;
    std::unique_ptr<test::TempDataFolder> data;
    std::shared_ptr<FakeSecretProtector> keyring;
    std::unique_ptr<Account> account;
    // Tests set the fakes' devices and sound outputs before open(), and afterwards read what the
    // code asked of them, such as the addresses opened or the shortcuts put to the free test.
    std::unique_ptr<FakePlatform> fakes;
    // Null from cleanup() until open(); view(), value(), notice() and the tapping helpers
    // dereference it, so they may be used only after open().
    std::unique_ptr<Panel> panel;

    // Takes any JSON value, not just a map: loadFailures() passes a plain string to get a document
    // whose preferences are mistyped. typed() wraps the whole in a mapValue, while a document
    // holds its fields directly, so the wrapper is taken off again.
    void storePreferences(const Json& preferences) {
        const Json document{{"email", email}, {"preferences", preferences}};
        cloud->putDocument("users/" + uid, typed(document)["mapValue"]["fields"]);
    }
    // The way back from storePreferences(): the document's fields are put into a mapValue so that
    // Backend::fromFirestore() can decode them as one ordinary value. The user document must exist
    // with its fields, which init() sees to.
    Json storedPreferences() {
        const Json document = cloud->document("users/" + uid);
        return Backend::fromFirestore(Json{{"mapValue", {{"fields", document["fields"]}}}})["preferences"];
    }
    // The text is written as it stands, so a test can store broken JSON. The folder is created
    // first because a fresh test may not have it yet, and the temporary stream closes at the end
    // of its statement, so the file is complete before anything reads it.
    void writeConfig(const std::string& text) {
        fs::create_directories(data->folder());
        std::ofstream(AppConfig::file()) << text;
    }
    // With exceptions turned off, a file that is not JSON gives a discarded value instead of
    // throwing.
    Json readConfig() { return Json::parse(test::readBytes(AppConfig::file()), nullptr, false); }
    // Counts since clearRequests() at the end of init(). The method matters because the user
    // document is read and written under the same path: a GET by the view must not count as a
    // saved preference.
    int requests(const std::string& method, const std::string& prefix) {
        int n = 0;
        for (const Json& r : cloud->requests(prefix))
            if (r["method"] == method) ++n;
        return n;
    }

    // The panel of the signed-in account, once the view's four loads are applied.
    SettingsView* open(bool waitForLoads = true) {
        // A test may call open() again, as snapshots() does; the new panel is built first and the
        // assignment then destroys the old one, so pointers to the old view, pages or dialogs are
        // dead afterwards.
        panel = std::make_unique<Panel>(*account, std::nullopt, fakes->platform, Panel::CorrectionFactory{});
        panel->navigator()->setAnimated(false);
        // Shorter than the full list on purpose of the scroll check: localChoicesAreWritten()
        // needs something to scroll. The snapshots use a height of 1900 to get the whole list into
        // one image.
        panel->resize(420, 900);
        panel->show();
        // Null when the panel shows another view, such as the sign-in view; then there are no
        // loads to wait for either.
        auto* view = qobject_cast<SettingsView*>(panel->view());
        if (view && waitForLoads) test::await(view->loaded());
        return view;
    }
    // Asked of the panel each time and not kept, because logging out swaps the view; from then on
    // this returns null.
    SettingsView* view() const { return qobject_cast<SettingsView*>(panel->view()); }
    QString value(const QString& row) const {
        Row* r = view()->row(row);
        return r ? r->content().value.value_or("<none>") : QString("<no row>");
    }
    // Taps a row; the choice sheet it opened, once it is there.
    ChoiceSheet* tapForChoice(const QString& row) {
        // The row must exist, as it is not checked here.
        view()->row(row)->click();
        ChoiceSheet* sheet = nullptr;
        test::waitUntil([&] {
            // Only a visible sheet counts, since one that was closed earlier can still be a child
            // of the panel until its deletion runs. The result stays null when no sheet shows
            // before the wait ends.
            for (ChoiceSheet* s : panel->findChildren<ChoiceSheet*>())
                if (s->isVisible()) sheet = s;
            return sheet != nullptr;
        });
        return sheet;
    }
    // The key marked in a sheet ("<none>" when none is).
    static QString marked(ChoiceSheet* sheet, const std::vector<ChoiceSheet::Option>& options) {
        for (std::size_t i = 0; i < sheet->optionButtons().size(); ++i)
            if (qobject_cast<QAbstractButton*>(sheet->optionButtons()[i])->isChecked()) return options[i].key;
        return "<none>";
    }
    // A failed QVERIFY returns from this helper only: the test is recorded as failed, but its body
    // goes on after the call.
    void pick(const QString& row, const QString& key) {
        ChoiceSheet* sheet = tapForChoice(row);
        QVERIFY(sheet);
        sheet->choose(key);
        // Lets the work the choice has queued run, so that callers can read the row right after
        // pick().
        QApplication::processEvents();
    }
    template <class P>
    P* pushedPage() {
        P* page = nullptr;
        // The assignment sits in the condition, so the wait ends as soon as the top page is a P. A
        // wait is needed because some pages come only after a request, such as the dictionaries.
        // Only the top page is looked at; null means none came in time.
        test::waitUntil([&] { return (page = qobject_cast<P*>(panel->navigator()->top())) != nullptr; });
        return page;
    }
    // Text counts only while the notice is visible, so waiting for a non-empty result means
    // waiting for it to be shown.
    QString notice() const {
        return panel->navigator()->notice()->isVisible() ? panel->navigator()->notice()->text() : "";
    }

private slots:
    void initTestCase() {
        cloud = std::make_unique<test::LocalCloud>();
        uid = cloud->createUser(email, password);
    }
    void init() {
        useLanguage("en");
        cloud->reset();
        // Version 0.0.1 keeps the update row away unless a test sets a newer manifest;
        // loadFailures() checks in all its cases that the row is absent.
        cloud->setManifest(200, Json{{"version", "0.0.1"}, {"url", "https://orvane.invalid/old"}}.dump());
        data.reset();  // first, so that it gives the environment back before the next one
        data = std::make_unique<test::TempDataFolder>();
        keyring = std::make_shared<FakeSecretProtector>("sam");
        // The account keeps its session apart, so that a test may block the data folder.
        account = std::make_unique<Account>(Environment::named("local"), data->appData() / "account", keyring);
        test::await(account->signIn(email, password));
        // Gives the user a document with an empty preferences map, so a test that stores nothing
        // of its own sees missing keys and not a missing document.
        storePreferences(Json::object());
        fakes = std::make_unique<FakePlatform>();
        // Comes last so that the requests of signing in are not among those the tests count.
        cloud->clearRequests();
    }
    // The panel goes first because it works on the account, and the account before the data folder
    // because its session is kept below that folder.
    void cleanup() {
        panel.reset();
        account.reset();
        data.reset();
        useLanguage("en");
    }

    // What the account rows show for what the cloud holds, missing and mistyped values included.
    void accountRowValues_data() {
        QTest::addColumn<QString>("preferences");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount missing") << "{}"
                                        << "currency_format"
                                        << "Not set";
        // "1500 $" is not one of the amounts on offer, so the row treats it like a missing value.
        // choosingTheStoredValueSendsNothing() stores the same text to see that its sheet marks
        // nothing.
        QTest::newRow("amount unknown") << R"({"currency_format": "1500 $"})"
                                        << "currency_format"
                                        << "Not set";
        QTest::newRow("amount known") << R"({"currency_format": "1.500,50 EUR"})"
                                      << "currency_format"
                                      << "1.500,50 EUR";
        // The 8 travels as an integerValue and comes back as a number, so it is no date format
        // even though the key is present.
        QTest::newRow("date as a number") << R"({"date_format": 8})"
                                          << "date_format"
                                          << "Not set";
        QTest::newRow("gender") << R"({"gender": "female"})"
                                << "gender"
                                << "Female";
        QTest::newRow("gender missing") << "{}"
                                        << "gender"
                                        << "Not specified";
        QTest::newRow("gender as a map") << R"({"gender": {"x": "male"}})"
                                         << "gender"
                                         << "Not specified";
        QTest::newRow("deletion") << R"({"persistance_period": "period2"})"
                                  << "persistance_period"
                                  << "After 1 week";
        QTest::newRow("deletion unknown") << R"({"persistance_period": "period9"})"
                                          << "persistance_period"
                                          << "Not set";
        // One map for two rows with different rules. "en" is blank and drops out of both; "nl"
        // holds the number 5, which is not blank, so Dutch is listed in both. "it" has no name
        // here: the formulas show its bare key, the dictionaries leave it out.
        const QString mixed = R"({"fr": "Bien à vous", "it": "Distinti saluti", "en": "   ", "nl": 5})";
        QTest::newRow("formulas: other keys named, blanks left out")
            << QString(R"({"closing_formulas": %1})").arg(mixed) << "closing_formulas"
            << "French, it, Dutch";
        QTest::newRow("dictionaries: only the four languages")
            << QString(R"({"dictionaries": %1})").arg(mixed) << "dictionaries"
            << "French, Dutch";
        QTest::newRow("formulas missing") << "{}"
                                          << "closing_formulas"
                                          << "None";
        QTest::newRow("dictionaries not a map") << R"({"dictionaries": "Dupont"})"
                                                << "dictionaries"
                                                << "None";
    }
    void accountRowValues() {
        QFETCH(QString, preferences);
        QFETCH(QString, row);
        QFETCH(QString, shown);
        // Stored before open(), because the view reads the preferences while it loads.
        storePreferences(Json::parse(preferences.toStdString()));
        open();
        QCOMPARE(value(row), shown);
    }

    // What the local rows show for config.json and this computer's devices.
    void localRowValues_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("tappable");
        // Only a list with exactly one language counts as a choice of that language; two of them,
        // or none as further down, show as "Automatic".
        QTest::newRow("several languages") << R"({"language_codes": ["fr", "de"]})" << 1 << "language_codes"
                                           << "Automatic" << true;
        QTest::newRow("one language") << R"({"language_codes": ["de"]})" << 1 << "language_codes"
                                      << "German" << true;
        // An unknown dictation language shows its raw code, and so does an unknown insertion mode
        // below. The app language differs: "es" falls back to "Same as the system".
        QTest::newRow("unknown language") << R"({"language_codes": ["xx"]})" << 1 << "language_codes"
                                          << "xx" << true;
        QTest::newRow("no languages") << R"({"language_codes": []})" << 1 << "language_codes"
                                      << "Automatic" << true;
        QTest::newRow("app language unknown") << R"({"ui_language": "es"})" << 1 << "ui_language"
                                              << "Same as the system" << true;
        QTest::newRow("app language") << R"({"ui_language": "nl"})" << 1 << "ui_language"
                                      << "Nederlands" << true;
        QTest::newRow("microphone connected") << R"({"microphone": "usb-1"})" << 1 << "microphone"
                                              << "USB headset" << true;
        QTest::newRow("microphone disconnected") << R"({"microphone": "gone"})" << 1 << "microphone"
                                                 << "System default" << true;
        QTest::newRow("ready sound") << R"({"ready_sound": true})" << 1 << "ready_sound"
                                     << "Yes" << true;
        // Without an output the row's text overrides the stored true, and the row has no action,
        // so it cannot be tapped.
        QTest::newRow("no sound output") << R"({"ready_sound": true})" << 0 << "ready_sound"
                                         << "No sound output" << false;
        QTest::newRow("typing") << R"({"insert_mode": "type"})" << 1 << "insert_mode"
                                << "Simulated typing" << true;
        QTest::newRow("unknown mode") << R"({"insert_mode": "dictate"})" << 1 << "insert_mode"
                                      << "dictate" << true;
        QTest::newRow("shortcut") << R"({"correct_hotkey": "ctrl+alt+k"})" << 1 << "correct_hotkey"
                                  << "Ctrl+Alt+K" << true;
    }
    void localRowValues() {
        QFETCH(QString, config);
        QFETCH(int, outputs);
        QFETCH(QString, row);
        QFETCH(QString, shown);
        QFETCH(bool, tappable);
        writeConfig(config.toStdString());
        // Outputs and devices are set before open(), so the view meets them from its first load.
        // "usb-1" is in the list and shows its label; "gone" is not and shows the system default.
        fakes->sound->outputs = outputs;
        fakes->recorder->devices = {{"default", "Built-in"}, {"usb-1", "USB headset"}};
        open();
        QCOMPARE(value(row), shown);
        // A row can be tapped when its content carries an action; the conversion to bool asks just
        // that.
        QCOMPARE(bool(view()->row(row)->content().action), tappable);
    }

    // A local choice is written to config.json at once, even when it equals the stored value;
    // the configured microphone that is no longer connected stays until another is picked.
    void localChoicesAreWritten_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        // The file of this test holds two dictation languages, so the marked entry is "Automatic"
        // with the empty key. Choosing "de" replaces the whole list, and does not add to it.
        QTest::newRow("one dictation language") << "language_codes"
                                                << ""
                                                << "de"
                                                << R"(["de"])";
        QTest::newRow("automatic") << "language_codes"
                                   << ""
                                   << ""
                                   << "[]";
        // The config has no ready_sound, so "non" is marked as the default. The sheet works with
        // the keys "non" and "oui", while the file gets a JSON boolean.
        QTest::newRow("ready sound") << "ready_sound"
                                     << "non"
                                     << "oui"
                                     << "true";
        QTest::newRow("same insertion mode") << "insert_mode"
                                             << "paste"
                                             << "paste"
                                             << R"("paste")";
        // The stored "gone" matches no connected device, so no button is marked, and the file
        // keeps it until the empty key is chosen, which is written as an empty string.
        QTest::newRow("system microphone") << "microphone"
                                           << "<none>"
                                           << ""
                                           << R"("")";
    }
    void localChoicesAreWritten() {
        QFETCH(QString, row);
        QFETCH(QString, mark);
        QFETCH(QString, key);
        QFETCH(QString, written);
        writeConfig(R"({"language_codes": ["fr", "de"], "microphone": "gone", "keep": 1})");
        open();
        // The list stays where the user scrolled it while it is redrawn, the focus on its row.
        QScrollBar* scroll = view()->findChild<QScrollArea*>()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        const int scrolled = scroll->value();
        // Makes sure the list really scrolls; if it were at 0 throughout, the comparison at the
        // end would pass without proving anything.
        QVERIFY(scrolled > 0);
        view()->row(row)->setFocus();
        ChoiceSheet* sheet = tapForChoice(row);
        QVERIFY(sheet);
        // The microphone's options, in the order of the sheet: the system default and the one
        // device of the fake recorder. The labels stay empty because marked() reads only the keys.
        // The other rows replace this list.
        std::vector<ChoiceSheet::Option> options{{"", ""}, {"fake-default", ""}};
        if (row == "language_codes") options = settingOptions::dictationLanguages();
        if (row == "ready_sound") options = settingOptions::readySound();
        if (row == "insert_mode") options = settingOptions::insertModes();
        QCOMPARE(marked(sheet, options), mark);
        sheet->choose(key);
        QApplication::processEvents();
        const Json config = readConfig();
        // The dumped text shows the JSON type as well: "[]" for an empty list, true without
        // quotes, "paste" with them.
        QCOMPARE(QString::fromStdString(config[row.toStdString()].dump()), written);
        QCOMPARE(js(config["keep"]), js(Json(1)));  // other keys stay
        QCOMPARE(view()->findChild<QScrollArea*>()->verticalScrollBar()->value(), scrolled);
        QCOMPARE(QApplication::focusWidget(), view()->row(row));  // and the keyboard stays on the row
    }

    // A dismissed choice writes nothing.
    void dismissedChoiceWritesNothing() {
        open();
        ChoiceSheet* sheet = tapForChoice("insert_mode");
        QVERIFY(sheet);
        // std::nullopt means dismissed; an empty key would be a choice, such as the system
        // microphone.
        sheet->choose(std::nullopt);
        QApplication::processEvents();
        // The data folder is new for each test and this one writes no config, so a file here could
        // come only from the choice.
        QVERIFY(!fs::exists(AppConfig::file()));
    }

    // config.json that cannot be written: the user is told and the row keeps its value;
    // a damaged file is never overwritten.
    void configCannotBeWritten_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("data folder blocked by a file") << false;
        QTest::newRow("damaged file") << true;
    }
    void configCannotBeWritten() {
        QFETCH(bool, damaged);
        if (damaged)
            writeConfig("{ not json");
        else
            std::ofstream(data->folder()) << "in the way";
        const std::string before = test::readBytes(damaged ? AppConfig::file() : data->folder());
        open();
        pick("insert_mode", "type");
        QCOMPARE(value("insert_mode"), QString("Paste"));
        // Only the start is compared, as the reason after the colon differs between the two cases
        // and may depend on the system.
        QVERIFY2(notice().startsWith("This setting could not be saved on this computer: "), qPrintable(notice()));
        QCOMPARE(test::readBytes(damaged ? AppConfig::file() : data->folder()), before);
    }

    // A config.json that decodes but holds a key of the wrong type: a line in the reader's
    // language says which key and that the rows show defaults; a choice is written, and the
    // notice says why it does not show; once the file is right, the line goes.
    void wronglyTypedConfig_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void wronglyTypedConfig() {
        QFETCH(QString, language);
        useLanguage(language.toStdString());
        // The qualified name is needed: inside a QObject class a bare tr() would find QObject::tr.
        // It is fetched after useLanguage() so that the expected texts are in the language under
        // test.
        const AppLocalizations& t = orvane::tr();
        writeConfig(R"({"hotkey": 5, "insert_mode": "paste"})");
        open();
        const QString problem = t.configUnusable(t.configWrongType("hotkey", t.configText()));
        auto* line = view()->findChild<QLabel*>("configProblem");
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), problem + " " + t.configShownDefaults());
        pick("insert_mode", "type");
        QCOMPARE(js(readConfig()["insert_mode"]), js(Json("type")));
        // The file now says "type", yet the row still shows paste: as long as "hotkey" has the
        // wrong type the rows show defaults, whatever the other keys hold.
        QCOMPARE(value("insert_mode"), t.insertPaste());
        QCOMPARE(notice(), t.configChoiceWaits(problem));

        // Repairs the file behind the view's back. The view notices with the next choice, which is
        // why another row is picked before the line is expected to be gone and "type" to show.
        writeConfig(R"({"hotkey": "ctrl+space", "insert_mode": "type"})");
        pick("language_codes", "nl");
        QVERIFY(!view()->findChild<QLabel*>("configProblem"));
        QCOMPARE(value("insert_mode"), t.insertType());
    }

    // The four loads failing in turn: each takes away only its own part of the view.
    void loadFailures_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("preferences") << "preferences";
        QTest::newRow("preferences not a map") << "not a map";
        QTest::newRow("kleos") << "kleos";
        QTest::newRow("update check") << "update";
        QTest::newRow("microphones") << "microphones";
    }
    void loadFailures() {
        QFETCH(QString, failing);
        storePreferences(Json{{"gender", "male"}});
        // Limited to GET, so reading the document fails while the path would still accept writes.
        if (failing == "preferences") cloud->fault({{"path", firestore + uid}, {"method", "GET"}, {"status", 503}});
        if (failing == "not a map") storePreferences("everything");
        if (failing == "kleos") cloud->fault({{"path", cloud->functionPath("getKleosCredentials")}, {"status", 500}});
        if (failing == "update") cloud->setManifest(500, "down");
        if (failing == "microphones") fakes->recorder->devices.clear();
        open();
        const bool preferences = failing != "preferences" && failing != "not a map";
        // A row that is absent, not one with an empty value: without preferences the account rows
        // are replaced by the state label checked next.
        QCOMPARE(value("gender"), preferences ? QString("Male") : QString("<no row>"));
        if (!preferences)
            QCOMPARE(view()->findChild<QLabel*>("preferencesState")->text(),
                     orvane::tr().settingsPreferencesUnavailable());
        QCOMPARE(view()->row("kleos") != nullptr, failing != "kleos");
        QVERIFY(!view()->row("update"));
        // The shortcut comes from the local config, so it has to show in all five cases.
        QCOMPARE(value("hotkey"), QString("Ctrl+Space"));
        if (failing == "microphones") {
            ChoiceSheet* sheet = tapForChoice("microphone");
            // Without devices one option is left, so the row can still be opened and its sheet
            // dismissed.
            QCOMPARE(sheet->optionButtons().size(), std::size_t(1));
            sheet->choose(std::nullopt);
        }
    }

    // While the loads run the account card says so; the Kleos page opens from its row.
    void loadingAndKleos() {
        // The delay keeps the preferences on their way long enough for the loading text to be read
        // once open(false) returns.
        cloud->fault({{"path", firestore + uid}, {"method", "GET"}, {"delayMs", 600}});
        SettingsView* v = open(false);
        QCOMPARE(v->findChild<QLabel*>("preferencesState")->text(), orvane::tr().settingsLoading());
        test::await(v->loaded());
        QVERIFY(!v->findChild<QLabel*>("preferencesState"));
        v->row("kleos")->click();
        QVERIFY(pushedPage<KleosPage>());
        // The first page has to go before the next row is clicked, so that the recordings page
        // becomes the top page on its own and not above the Kleos page.
        panel->navigator()->top()->finish();
        QApplication::processEvents();
        v->row("recordings")->click();
        QVERIFY(pushedPage<RecordingsPage>());
    }

    // A newer version shows the banner, which opens its address.
    void updateBanner() {
        cloud->setManifest(200, Json{{"version", "99.0.0"}, {"url", "https://orvane.invalid/new"}}.dump());
        open();
        Row* banner = view()->row("update");
        QVERIFY(banner);
        QCOMPARE(banner->content().title, QString("Version 99.0.0 is available"));
        QCOMPARE(banner->content().value, std::optional<QString>("Download"));
        banner->click();
        // The fake browser only records the address, so nothing is opened on the machine running
        // the test.
        QCOMPARE(fakes->browser->opened, std::vector<std::string>{"https://orvane.invalid/new"});
    }

    // Choosing the stored value, or an unknown stored value with nothing marked.
    void choosingTheStoredValueSendsNothing() {
        storePreferences(Json{{"gender", "male"}, {"currency_format", "1500 $"}});
        open();
        ChoiceSheet* sheet = tapForChoice("currency_format");
        // The four amounts in the order of the sheet, which marked() needs to turn a button into
        // its key.
        QCOMPARE(marked(sheet, {{"1500,50 €", ""}, {"1500.50 €", ""}, {"1500,50 euros", ""}, {"1.500,50 EUR", ""}}),
                 QString("<none>"));
        sheet->choose(std::nullopt);
        pick("gender", "male");
        // That nothing is sent cannot be waited for, so a wrongly sent write gets 200 ms to arrive
        // before the count. The change to "female" afterwards shows that a real change is counted.
        QTest::qWait(200);
        QCOMPARE(requests("PATCH", firestore), 0);
        pick("gender", "female");
        QVERIFY(test::waitUntil([&] { return requests("PATCH", firestore) == 1; }));
        QVERIFY(test::waitUntil([&] { return storedPreferences()["gender"] == "female"; }));
    }

    // Two writes in quick succession, the first failing late: to another key, the failure
    // puts back only its own key; to the same key, the later write decides what is shown.
    void failingWriteRestoresOnlyItsKey_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondKey");
        QTest::addColumn<QString>("gender");
        QTest::newRow("another key") << "date_format"
                                     << "8 avril 2025"
                                     << "Male";
        QTest::newRow("the same key") << "gender"
                                      << "unspecified"
                                      << "Not specified";
    }
    void failingWriteRestoresOnlyItsKey() {
        QFETCH(QString, second);
        QFETCH(QString, secondKey);
        QFETCH(QString, gender);
        storePreferences(Json{{"gender", "male"}});
        open();
        // Only the first write is hit: it fails after 300 ms, which leaves time to make the second
        // choice while the first is still unanswered. The second write then goes through.
        cloud->fault({{"path", firestore + uid}, {"method", "PATCH"}, {"times", 1}, {"delayMs", 300}, {"status", 503}});
        pick("gender", "female");
        QCOMPARE(value("gender"), QString("Female"));  // at once
        pick(second, secondKey);
        QVERIFY(test::waitUntil([&] { return !notice().isEmpty(); }));
        QCOMPARE(notice(), orvane::tr().settingsNotSaved());
        // From "male", the first choice shows "Female" and fails. If the second choice was a date,
        // gender returns to "Male". If it was "unspecified", the row stays "Not specified",
        // because putting "male" back would undo the later choice.
        QCOMPARE(value("gender"), gender);
        const Json stored = storedPreferences();
        QCOMPARE(js(stored[second.toStdString()]), js(Json(secondKey.toStdString())));
        if (second != "gender") {
            QCOMPARE(value("date_format"), QString("8 avril 2025"));
            QCOMPARE(js(stored["gender"]), js(Json("male")));
        }
    }

    // Closing formulas: the page shows the four languages; "Done" stores the four trimmed
    // texts and keeps the formulas of other languages; the back button stores nothing.
    void editFormulas() {
        storePreferences(Json{{"closing_formulas", {{"fr", "Bien à vous"}, {"it", "Distinti saluti"}}}});
        open();
        view()->row("closing_formulas")->click();
        auto* page = pushedPage<TextsByLanguagePage>();
        QVERIFY(page);
        QCOMPARE(page->field("fr")->toPlainText(), QString("Bien à vous"));
        // "it" is stored but has no field on the page, so its text must be carried over on saving
        // without the user ever seeing it.
        QVERIFY(!page->field("it"));
        page->backButton()->setFocus();
        qobject_cast<QAbstractButton*>(page->backButton())->click();
        QTest::qWait(200);
        QCOMPARE(requests("PATCH", firestore), 0);

        view()->row("closing_formulas")->click();
        page = pushedPage<TextsByLanguagePage>();
        // Only the ends are trimmed: the line break before "Ann" stays, the one after it goes.
        page->field("nl")->setPlainText("  Met vriendelijke groeten,\nAnn \n");
        page->field("fr")->setPlainText(" \n ");
        qobject_cast<QAbstractButton*>(page->doneButton())->click();
        // French drops out because its text is now blank, Dutch comes in, and "it" keeps its bare
        // key.
        QCOMPARE(value("closing_formulas"), QString("it, Dutch"));
        QVERIFY(test::waitUntil([&] { return requests("PATCH", firestore) == 1; }));
        QVERIFY(test::waitUntil([&] { return storedPreferences()["closing_formulas"].contains("nl"); }));
        const Json stored = storedPreferences()["closing_formulas"];
        // The four languages of the page plus the kept "it". Languages left blank are stored as
        // empty strings, not left out.
        QCOMPARE(stored.size(), std::size_t(5));
        QCOMPARE(js(stored["fr"]), js(Json("")));
        QCOMPARE(js(stored["nl"]), js(Json("Met vriendelijke groeten,\nAnn")));
        QCOMPARE(js(stored["de"]), js(Json("")));
        QCOMPARE(js(stored["en"]), js(Json("")));
        QCOMPARE(js(stored["it"]), js(Json("Distinti saluti")));
    }

    // Dictionaries: fetched again before editing; the result laid over the fetched map;
    // exactly one improvement per language whose terms changed beyond white space.
    void editLexicons_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("improved");
        QTest::newRow("only Dutch changed") << "nl"
                                            << "Janssens, Peeters" << QStringList{"nl"};
        // The text trims to "Dupont", the same as the fetched one, so no improvement is asked for,
        // though the map is still saved.
        QTest::newRow("white space only") << "fr"
                                          << "  Dupont\n"
                                          << QStringList{};
        QTest::newRow("a new language") << "en"
                                        << "Smith" << QStringList{"en"};
    }
    void editLexicons() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, improved);
        storePreferences(Json{{"dictionaries", {{"fr", "Dupont"}, {"nl", "Janssens"}}}});
        open();
        // Changed elsewhere since the view loaded: the page starts from the cloud's text.
        storePreferences(Json{{"dictionaries", {{"fr", "Dupont"}, {"nl", "Janssens"}, {"it", "Rossi"}}}});
        view()->row("dictionaries")->click();
        auto* page = pushedPage<TextsByLanguagePage>();
        QVERIFY(page);
        QCOMPARE(page->field("nl")->toPlainText(), QString("Janssens"));
        page->field(language.toStdString())->setPlainText(text);
        qobject_cast<QAbstractButton*>(page->doneButton())->click();
        const std::string function = cloud->functionPath("improveDictionaryWithGPT");
        // Neither stored map has "de", so its appearance shows that the four texts of the page
        // have been written.
        QVERIFY(test::waitUntil([&] { return storedPreferences()["dictionaries"].contains("de"); }));
        // Gives the improvement calls time to arrive, including any that should not have been
        // made.
        QTest::qWait(500);
        QStringList languages;
        for (const Json& r : cloud->requests(function))
            languages << QString::fromStdString(
                Json::parse(r["body"].get<std::string>())["data"]["language"].get<std::string>());
        // Comparing whole lists also catches a second call for the same language.
        QCOMPARE(languages, improved);
        const Json stored = storedPreferences()["dictionaries"];
        QCOMPARE(js(stored["it"]), js(Json("Rossi")));  // other entries kept
        QCOMPARE(QString::fromStdString(stored[language.toStdString()].get<std::string>()), text.trimmed());
    }

    // The dictionaries cannot be fetched: the notice, and no page.
    void lexiconsUnavailable() {
        open();
        // Set only after open(), so the view's own load succeeds and its row exists; what fails is
        // the fetch made by the click.
        cloud->fault({{"path", firestore + uid}, {"method", "GET"}, {"status", 503}});
        view()->row("dictionaries")->click();
        QVERIFY(test::waitUntil([&] { return !notice().isEmpty(); }));
        QCOMPARE(notice(), orvane::tr().settingsDictionariesUnavailable());
        QCOMPARE(panel->navigator()->depth(), 0);
    }

    // The shortcut dialog from the view: the current combination pressed again writes
    // nothing (and is not put to the free test); another free one is written.
    void changeShortcut() {
        open();
        view()->row("hotkey")->click();
        auto* dialog = panel->window()->findChild<ShortcutDialog*>();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(dialog->captured(), std::optional<QString>("ctrl+space"));
        QVERIFY(fakes->hotkeys->freeTests.empty());
        dialog->saveButton()->click();
        QApplication::processEvents();
        QVERIFY(!fs::exists(AppConfig::file()));

        view()->row("hotkey")->click();
        dialog = nullptr;
        // The first dialog may still be a child of the window, and findChild() could return that
        // one, so the visible dialog is looked for.
        QVERIFY(test::waitUntil([&] {
            for (auto* d : panel->window()->findChildren<ShortcutDialog*>())
                if (d->isVisible()) dialog = d;
            return dialog != nullptr;
        }));
        QTest::keyClick(dialog, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        dialog->saveButton()->click();
        QApplication::processEvents();
        QCOMPARE(js(readConfig()["hotkey"]), js(Json("ctrl+alt+d")));
        QCOMPARE(value("hotkey"), QString("Ctrl+Alt+D"));
    }

    // The view from the keyboard alone: Tab visits every row and "Log out" top to bottom
    // (Shift+Tab back up); Enter opens a choice, a page or the shortcut dialog; Escape closes
    // each, and the focus is back on the row that opened it.
    void keyboardWalk() {
        applyPanelLook();
        open();
        panel->window()->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // walk cannot start earlier.
        QVERIFY(QTest::qWaitForWindowActive(panel->window()));
        std::vector<QWidget*> stops;
        // Rows without an action cannot be tapped and are not expected as Tab stops.
        for (Row* row : view()->findChildren<Row*>())
            if (row->content().action) stops.push_back(row);
        // findChildren() follows the object tree, not the screen, so the rows are sorted by their
        // height on the screen to get the expected Tab order.
        std::sort(stops.begin(), stops.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
        });
        stops.push_back(view()->findChild<QPushButton*>("logOut"));
        // Guards against a walk over a nearly empty list, which would pass without showing much.
        QVERIFY(stops.size() > 12);
        stops.front()->setFocus();
        for (auto it = stops.begin() + 1; it != stops.end(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), *it);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The loop ends on "Log out", the last stop, so one step back must land on the last row.
        QCOMPARE(QApplication::focusWidget(), stops[stops.size() - 2]);

        Row* insertion = view()->row("insert_mode");
        QCOMPARE(insertion->accessibleName(), orvane::tr().settingsTextInsertion() + ", " + value("insert_mode"));
        insertion->setFocus();
        QTest::keyClick(insertion, Qt::Key_Return);
        ChoiceSheet* sheet = panel->findChild<ChoiceSheet*>();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Runs the pending deletions, so that the focus is checked with the closed sheet really
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::focusWidget(), view()->row("insert_mode"));
        QVERIFY(!fs::exists(AppConfig::file()));

        view()->row("closing_formulas")->setFocus();
        QTest::keyClick(view()->row("closing_formulas"), Qt::Key_Return);
        auto* page = pushedPage<TextsByLanguagePage>();
        QVERIFY(page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(panel->navigator()->depth(), 0);
        QCOMPARE(QApplication::focusWidget(), view()->row("closing_formulas"));

        view()->row("hotkey")->setFocus();
        QTest::keyClick(view()->row("hotkey"), Qt::Key_Return);
        ShortcutDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            for (auto* d : panel->window()->findChildren<ShortcutDialog*>())
                if (d->isVisible()) dialog = d;
            return dialog != nullptr;
        }));
        const QString pasteLast = value("paste_last_hotkey");
        // Ctrl+Alt+X is refused below only because it is the default for pasting the last text;
        // this line fails first if that default changes.
        QCOMPARE(AppConfig().pasteLastHotkey(), std::string("ctrl+alt+x"));
        QTest::keyClick(dialog, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(dialog->error(), orvane::tr().shortcutOwn(pasteLast, ShortcutUse::pasteLast));
        // The refused combination leaves the dialog open, so another one can be pressed straight
        // away and saved with Enter.
        QTest::keyClick(dialog, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(dialog, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(js(readConfig()["hotkey"]), js(Json("ctrl+alt+d")));
        // The window's focus (the offscreen platform leaves the window inactive once the dialog closes).
        QCOMPARE(panel->window()->focusWidget(), view()->row("hotkey"));
    }

    // Back in the window after a correction elsewhere: the dictionaries are counted anew,
    // and the focused row keeps the focus.
    void reloadsWhenActivatedAgain() {
        storePreferences(Json{{"dictionaries", {{"fr", "Dupont"}}}});
        open();
        const QString before = value("dictionaries");
        storePreferences(Json{{"dictionaries", {{"fr", "Dupont"}, {"nl", "Janssens"}}}});
        view()->row("insert_mode")->setFocus();
        // A second window takes the activation away, so that activating the panel's window again
        // counts as coming back to it.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        panel->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel->window()));
        // The view offers nothing to await for this reload, so the changed value itself is the
        // signal: "French" becomes "French, Dutch".
        QVERIFY(test::waitUntil([&] { return value("dictionaries") != before; }));
        QCOMPARE(value("dictionaries"), QString("French, Dutch"));
        QCOMPARE(panel->window()->focusWidget(), view()->row("insert_mode"));
    }

    // The app language: written, then every open screen speaks it at once.
    void appLanguage() {
        open();
        // The page is opened before the language is changed, so there are two screens to check:
        // the view underneath and the page above it. Both must change in place, as the page
        // pointer is used again at the end.
        view()->row("closing_formulas")->click();
        auto* page = pushedPage<TextsByLanguagePage>();
        QVERIFY(page);
        pick("ui_language", "de");
        QCOMPARE(js(readConfig()["ui_language"]), js(Json("de")));
        QCOMPARE(view()->row("ui_language")->content().title, QString("App-Sprache"));
        QCOMPARE(value("ui_language"), QString("Deutsch"));
        QCOMPARE(view()->findChild<QPushButton*>("logOut")->text(), lookupAppLocalizations("de").logOut());
        QCOMPARE(qobject_cast<QAbstractButton*>(page->doneButton())->text(), QString("Fertig"));
    }

    // "Log out" while the loads are still under way: the sign-in view, and the late answers
    // touch nothing.
    void logOutWhileLoading() {
        // The path "/" makes the fault cover all requests, so each load is still unanswered when
        // "Log out" is clicked.
        cloud->fault({{"path", "/"}, {"delayMs", 400}});
        open(false);
        QTest::mouseClick(view()->findChild<QPushButton*>("logOut"), Qt::LeftButton);
        QVERIFY(!account->signedIn());
        QVERIFY(qobject_cast<SignInView*>(panel->view()));
        // Twice the delay, so the late answers arrive while the sign-in view is up.
        QTest::qWait(800);
        QVERIFY(qobject_cast<SignInView*>(panel->view()));
    }

    // Renders the view in its states in every language at 1x and 2x when
    // ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the settings view");
        QDir().mkpath(out);
        fakes->recorder->devices = {{"default", "Built-in Audio Analog Stereo"}, {"usb-1", "USB headset"}};
        storePreferences(Json{{"currency_format", "1.500,50 EUR"},
                              {"date_format", "huit avril deux mille vingt-cinq"},
                              {"gender", "female"},
                              {"closing_formulas", {{"fr", "Bien à vous"}, {"nl", "Met vriendelijke groeten"}}},
                              {"dictionaries", {{"fr", "Dupont"}, {"nl", "Janssens"}, {"de", "Müller"}}},
                              {"persistance_period", "period4"}});
        cloud->setManifest(200, Json{{"version", "99.0.0"}, {"url", "https://orvane.invalid/new"}}.dump());
        writeConfig(R"({"microphone": "usb-1", "ready_sound": true, "language_codes": ["nl"], "insert_mode": "type"})");
        for (const char* language : {"en", "de", "fr", "nl"}) {
            for (double ratio : {1.0, 2.0}) {
                useLanguage(language);
                const auto save = [&](QWidget& widget, const QString& name) {
                    QApplication::processEvents();
                    // The image has the widget's size times the ratio in real pixels, and the
                    // ratio is set on it so that render() draws larger and not into a corner: 420
                    // by 1900 at 2x gives 840 by 3800.
                    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    widget.render(&image);
                    image.save(QString("%1/settings_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                open();
                panel->resize(420, 1900);
                save(*panel, "view");
                view()->row("dictionaries")->click();
                auto* page = pushedPage<TextsByLanguagePage>();
                page->field("en")->setPlainText("Smith, Jones,\nO'Brien\nline 3\nline 4\nline 5\nline 6\nline 7");
                panel->resize(420, 1000);
                save(*panel, "dictionaries");
                // The toolkit's own menu of a text field, in the same language.
                QMenu* menu = page->field("en")->createStandardContextMenu();  // a child of the field
                // The menu is never popped up, so it needs its size set before it can be rendered.
                // It is deleted by hand because it would otherwise live as long as the field.
                menu->adjustSize();
                save(*menu, "context_menu");
                delete menu;
                page->finish();
                QApplication::processEvents();
                view()->row("hotkey")->click();
                auto* dialog = panel->window()->findChild<ShortcutDialog*>();
                QTest::keyClick(dialog, Qt::Key_A);
                dialog->adjustSize();
                save(*dialog, "shortcut_refused");
                QTest::keyClick(dialog, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
                save(*dialog, "shortcut_captured");
                // Closes the dialog without saving, so the captured shortcut does not reach
                // config.json and the later images.
                dialog->reject();
                // Fails a single read, so only the panel opened next shows the unavailable state;
                // the one after it loads normally again.
                cloud->fault({{"path", firestore + uid}, {"method", "GET"}, {"status", 503}, {"times", 1}});
                open();
                panel->resize(420, 700);
                save(*panel, "unavailable");
                writeConfig(R"({"hotkey": 5})");
                open();
                panel->resize(420, 1900);
                pick("insert_mode", "type");
                save(*panel, "config_problem");
                // Puts the good settings back for the next round, because the config_problem step
                // left a file with a wrongly typed "hotkey".
                writeConfig(
                    R"({"microphone": "usb-1", "ready_sound": true, "language_codes": ["nl"], "insert_mode": "type"})");
            }
        }
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_settings_view.moc"
