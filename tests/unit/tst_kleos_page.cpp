// The Kleos page against the local stand-in over HTTP: loading, putting received settings
// into the form (missing and mistyped members included), what a save sends, every outcome
// of a save, the confirmation addresses, a page closed while a request runs, a change of
// language, and renders of every state.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "cloud/backend.h"
#include "l10n/l10n.h"
#include "panel/kleos/add_address_dialog.h"
#include "panel/kleos/add_line.h"
#include "panel/kleos/address_line.h"
#include "panel/kleos/choice_control.h"
#include "panel/kleos/kleos_page.h"
#include "panel/kleos/symbol_button.h"
#include "panel/kleos/tick_mark.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/form_row.h"
#include "panel/shell/navigator.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/toggle_switch.h"
#include "support/local_cloud.h"
#include "support/signed_in_window.h"
#include "support/test_support.h"
#include "ui/rebuild_all.h"

using namespace orvane;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// The expected texts are the English ones and are compared whole, so these tests hold only while
// the language is "en": initTestCase sets it once, and the tests that change it put it back.
const char* const rejectedApi = "Kleos refused the API credentials. Check the client ID and the client secret.";
const char* const rejectedAccount =
    "Kleos refused the sign-in to your account. Check the law firm, the user name and the password.";
const char* const unreachable = "Kleos cannot be reached at the moment. Try again in a few minutes.";

// A recorded request keeps its body as a string inside the record, so it has to be parsed a second
// time. A body that is no string, or no JSON, throws and fails the test instead of comparing as
// empty.
Json bodyOf(const Json& record) { return Json::parse(record["body"].get<std::string>()); }

// What a choice line shows, or the plain text of a line without a choice.
QString shown(FormRow* line) {
    // A choice line and a plain line differ only in the type of their control, so the casts are
    // tried in turn. A line with any other control gives an empty text, which then fails the
    // comparison in the caller.
    if (auto* choice = qobject_cast<ChoiceControl*>(line->control())) return choice->text();
    if (auto* label = qobject_cast<QLabel*>(line->control())) return label->text();
    return {};
}

// The codes come back in the order of this list, not in the order they were ticked: clicks on de,
// fr and pl read as fr, de, pl. A language added to the form has to be added here too, or its tick
// goes unnoticed.
QStringList ticked(KleosPage& page) {
    QStringList codes;
    for (const char* code : {"fr", "nl", "en", "de", "it", "es", "sv", "pl"})
        if (static_cast<TickMark*>(page.dictationLine(code)->control())->ticked()) codes << code;
    return codes;
}

// Reads the address lines on screen, while page.form().addresses reads what a save would send. The
// tests compare both, since one could change without the other.
QStringList listed(KleosPage& page) {
    QStringList addresses;
    for (AddressLine* line : page.addressLines()) addresses << line->address();
    return addresses;
}

}  // namespace

class TestKleosPage : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    // Declared after the cloud, so that it is destroyed first: the window talks to that server and
    // must not outlive it.
    std::unique_ptr<test::SignedInWindow> window;
    // Borrowed, like the navigator below: both belong to the window, so they are valid only from
    // init() to cleanup().
    Backend* backend = nullptr;  // the window's
    Navigator* navigator = nullptr;

    // The requests to the save function, oldest first. Tests that save more than once therefore
    // read back() for the latest one.
    Json saves() { return cloud->requests(cloud->functionPath("saveKleosCredentials")); }

    // A page pushed on the window as the settings view pushes it, once its load has ended.
    KleosPage* open() {
        // The result of push is kept only until this function returns; the page itself stays on
        // the navigator and the tests go on using it. Any state but loading ends the wait, so the
        // caller has to check whether it got the form or the unavailable text.
        auto* page = new KleosPage(*backend);
        auto closed = navigator->push(page);
        // An exception rather than QVERIFY, because QVERIFY leaves the function with a plain
        // return, which a function returning a pointer cannot have.
        if (!test::waitUntil([&] { return page->state() != KleosPage::State::loading; }, 15s))
            throw std::runtime_error("the page did not load");
        return page;
    }
    // Stores settings as the user saved them earlier, through the backend.
    void store(Json settings) { test::await(backend->saveKleosSettings(std::move(settings))); }
    // Replaces the whole content of the five text fields and leaves choices, ticks and addresses
    // alone. The texts go in unchanged, spaces included, so the trimming seen in a request is the
    // page's own work.
    void type(KleosPage& page, const QString& clientId, const QString& secret, const QString& lawFirm,
              const QString& user, const QString& password) {
        page.clientIdField()->setText(clientId);
        page.clientSecretField()->setText(secret);
        page.lawFirmField()->setText(lawFirm);
        page.userNameField()->setText(user);
        page.passwordField()->setText(password);
    }
    // The sheet a line opens; null when it opens none.
    ChoiceSheet* tap(FormRow* line) {
        // A closed sheet may still be a child of the navigator until its deferred deletion runs.
        // Without this line findChild below could return that old sheet instead of the new one, or
        // find one where the tap opened none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // sheets closed before
        // The click lands near the left edge, halfway down: on the line itself rather than on the
        // control it carries, so the line as a whole has to react.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(10, line->height() / 2));
        return navigator->findChild<ChoiceSheet*>();
    }
    // The texts in the order the sheet offers them. The cast relies on every option being a
    // button.
    static QStringList labels(ChoiceSheet* sheet) {
        QStringList out;
        for (QWidget* b : sheet->optionButtons()) out << static_cast<QAbstractButton*>(b)->text();
        return out;
    }
    // Returns right after the click, because the answer closes the sheet and its options must not
    // be touched afterwards. QFAIL leaves only this helper: the test is marked as failed, but the
    // caller carries on.
    static void pick(ChoiceSheet* sheet, const QString& label) {
        for (QWidget* b : sheet->optionButtons())
            if (static_cast<QAbstractButton*>(b)->text() == label) return QTest::mouseClick(b, Qt::LeftButton);
        QFAIL(qPrintable("no option " + label));
    }
    // Answers the address dialog the page opens.
    void answer(KleosPage& page, const QString& typed, const QString& how) {
        // The request is started first, since it is what opens the dialog, and its result is held
        // while the dialog is answered. Awaiting it before the answer would wait for a dialog
        // nobody closes.
        auto added = page.addAddress();
        auto* dialog = page.findChild<AddAddressDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClicks(dialog->field(), typed);
        // The buttons are told apart by their order among the dialog's children: the first
        // cancels, the last accepts. A button added before or after them would change what "ok"
        // and "cancel" press. Any other word means Escape.
        if (how == "ok")
            dialog->findChildren<QPushButton*>().last()->click();
        else if (how == "enter")
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        else if (how == "cancel")
            dialog->findChildren<QPushButton*>().first()->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        // Waits until the page has dealt with the answer, so that callers can look at its form
        // straight away.
        test::await(added);
    }

private slots:
    // Runs once, before the first test. The server is started here and only reset between tests.
    void initTestCase() {
        cloud = std::make_unique<test::LocalCloud>();
        useLanguage("en");
    }
    // Runs before each test and again before each data row. The server is reset before the window
    // is made, so that the window signs in against a fresh state and no fault or script from the
    // row before reaches it. Both pointers have to be taken again because the old window is gone.
    void init() {
        cloud->reset();
        window = std::make_unique<test::SignedInWindow>(*cloud, "lawyer", 480);
        backend = &window->backend();
        navigator = &window->navigator();
    }
    // Runs after a failed test as well, so the window and any page still open on it are gone
    // before the next init() resets the server.
    void cleanup() { window.reset(); }

    // What was saved comes back into the form; the stored secrets only as "Unchanged".
    void loadShowsTheStoredSettings() {
        // Stored before the page exists, because the page reads the settings when it loads. The
        // languages are stored as de, fr and expected back as fr, de, the order of the form, and
        // the member is stored as 102 but shown by name.
        store({{"kleos_client_id", "demo-client"},
               {"kleos_client_secret", "demo-secret"},
               {"username", "demo"},
               {"password", "demo-password"},
               {"lawfirm_name", "Cabinet Demo"},
               {"country_code", "FR"},
               {"notification_emails", {"ann@example.com", "bob@example.com"}},
               {"office_member_id", 102},
               {"command_language", "nl"},
               {"dictation_languages", {"de", "fr"}},
               {"enabled", false}});
        // Not open(), which returns only after the load: the loading state has to be seen before
        // the event loop runs and the answer comes in.
        auto* page = new KleosPage(*backend);
        auto closed = navigator->push(page);
        QCOMPARE(page->state(), KleosPage::State::loading);
        QVERIFY(test::waitUntil([&] { return page->state() == KleosPage::State::form; }));
        QCOMPARE(page->clientIdField()->text(), QString("demo-client"));
        QCOMPARE(page->lawFirmField()->text(), QString("Cabinet Demo"));
        QCOMPARE(page->userNameField()->text(), QString("demo"));
        // The backend tells only that a secret is stored, so both fields stay empty and the hint
        // speaks for them. An empty field with this hint means "leave it as it is" when saving.
        for (QLineEdit* secret : {page->clientSecretField(), page->passwordField()}) {
            QVERIFY(secret->text().isEmpty());
            QCOMPARE(secret->placeholderText(), QString("Unchanged"));
            QCOMPARE(secret->echoMode(), QLineEdit::Password);
        }
        QCOMPARE(page->clientIdField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(shown(page->countryLine()), QString("France (FR)"));
        QCOMPARE(shown(page->memberLine()), QString("Maître Janssens"));
        QCOMPARE(shown(page->commandLanguageLine()), QString("Nederlands"));
        QCOMPARE(ticked(*page), (QStringList{"fr", "de"}));
        QCOMPARE(listed(*page), (QStringList{"ann@example.com", "bob@example.com"}));
        QVERIFY(!page->enabledSwitch()->isChecked());
        QVERIFY(page->saveButton()->isEnabled());
        QCOMPARE(page->saveButton()->text(), QString("Check and save"));
        QVERIFY(!page->messageLabel()->isVisible());
    }

    // Each fault is written without its path, which loadFailure adds. All three rows expect the
    // same state and the same text: the page does not tell the user which kind of failure it was.
    void loadFailure_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << R"({"status": 500, "body": "oops"})";
        QTest::newRow("session refused") << R"({"status": 401, "body": {"error": {"message": "no"}}})";
        QTest::newRow("connection dropped") << R"({"drop": true})";
    }
    void loadFailure() {
        QFETCH(QString, fault);
        Json injected = Json::parse(fault.toStdString());
        injected["path"] = cloud->functionPath("getKleosCredentials");
        // Has to be in place before open(), since the page asks for its settings as it opens.
        cloud->fault(injected);
        KleosPage* page = open();
        QCOMPARE(page->state(), KleosPage::State::unavailable);
        QVERIFY(page->unavailableLabel()->isVisible());
        QCOMPARE(page->unavailableLabel()->text(),
                 QString("The Kleos credentials are unavailable. Check your Internet connection."));
        // A page that failed to load holds no settings, and a save from it could overwrite the
        // stored ones with defaults. So the call must end by itself without sending a request.
        test::await(page->save());  // nothing to save from
        QVERIFY(saves().empty());
    }

    // Received settings as the backend might send them, well formed or not: the form takes
    // the default of every member that is missing or of another type.
    void showRules_data() {
        // Each row gives the raw answer of the server and then what every part of the form makes
        // of it. The memberChoice column says whether the member line carries a choice or only a
        // plain text.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("member");  // what the member line shows
        QTest::addColumn<bool>("memberChoice");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("secretHint");
        const QString later = "Available after saving";
        QTest::newRow("never set up") << "{}"
                                      << "Belgium (BE)" << later << false << "App language" << QStringList()
                                      << QStringList() << true << ""
                                      << "";
        // An answer that is no map at all counts like an empty one: the same defaults as in the
        // row above, and no error state.
        QTest::newRow("not a map") << "[1, 2]"
                                   << "Belgium (BE)" << later << false << "App language" << QStringList()
                                   << QStringList() << true << ""
                                   << "";
        // The switch follows "enabled" only once the settings are configured. Here configured is
        // true, so false is taken over; two rows down the same false comes with configured false,
        // and the switch stays on.
        QTest::newRow("configured, off") << R"({"configured": true, "enabled": false})"
                                         << "Belgium (BE)" << later << false << "App language" << QStringList()
                                         << QStringList() << false << ""
                                         << "";
        QTest::newRow("configured, on") << R"({"configured": true, "enabled": true, "has_client_secret": true})"
                                        << "Belgium (BE)" << later << false << "App language" << QStringList()
                                        << QStringList() << true << ""
                                        << "Unchanged";
        QTest::newRow("not configured, off")
            << R"({"configured": false, "enabled": false})"
            << "Belgium (BE)" << later << false << "App language" << QStringList() << QStringList() << true << ""
            << "";
        // Every member has a wrong type, and each falls back on its own. "yes" is not true, so the
        // settings count as not configured and the switch stays on in spite of enabled being
        // false; "true" as a string gives no secret hint; of the three addresses only the string
        // is kept.
        QTest::newRow("mistyped")
            << R"({"kleos_client_id": 5, "country_code": 7, "office_members": "x", "office_member_id": "7", "command_language": ["nl"], "dictation_languages": "fr", "notification_emails": [1, "a@example.com", null], "configured": "yes", "enabled": false, "has_client_secret": "true"})"
            << "Belgium (BE)" << later << false << "App language" << QStringList() << QStringList{"a@example.com"}
            << true << ""
            << "";
        // The id arrives as 7.0 both in the list and as the chosen member, and the two must still
        // meet, so that "Seven" is shown. The broken entries around it must not spoil the list.
        // Which of them the sheet offers is not checked here.
        QTest::newRow("odd members")
            << R"({"office_members": [1, {"display": "No id"}, {"id": 7.0, "display": "Seven"}, {"id": "x9", "display": "Letters"}, {"id": 8}, {"id": true}], "office_member_id": 7.0})"
            << "Belgium (BE)"
            << "Seven" << true << "App language" << QStringList() << QStringList() << true << ""
            << "";
        // A chosen member who is not in the list is shown by the bare id, 42, and not dropped, so
        // the user sees that something is set. The line can still be tapped to choose another.
        QTest::newRow("member not among the members")
            << R"({"office_members": [{"id": 1, "display": "One"}], "office_member_id": 42})"
            << "Belgium (BE)"
            << "42" << true << "App language" << QStringList() << QStringList() << true << ""
            << "";
        // Country and command language show a code they do not offer as it stands: pl can be
        // ticked for dictation but is no command language. The dictation code xx has no line to
        // tick, so only de and pl appear.
        QTest::newRow("codes not offered")
            << R"({"country_code": "US", "command_language": "pl", "dictation_languages": ["xx", "de", "pl"], "kleos_client_id": "c1"})"
            << "US" << later << false << "pl" << QStringList{"de", "pl"} << QStringList() << true << "c1"
            << "";
    }
    void showRules() {
        QFETCH(QString, result);
        QFETCH(QString, country);
        QFETCH(QString, member);
        QFETCH(bool, memberChoice);
        QFETCH(QString, command);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, addresses);
        QFETCH(bool, enabled);
        QFETCH(QString, clientId);
        QFETCH(QString, secretHint);
        // Replaces the answer of the load for this row. It has to come before open(), which
        // triggers that load.
        cloud->script("getKleosCredentials.result", Json::parse(result.toStdString()));
        KleosPage* page = open();
        QCOMPARE(page->state(), KleosPage::State::form);
        QCOMPARE(shown(page->countryLine()), country);
        QCOMPARE(shown(page->memberLine()), member);
        // Checks the kind of control, not just its text: a member line without members must not
        // look like a choice.
        QCOMPARE(qobject_cast<ChoiceControl*>(page->memberLine()->control()) != nullptr, memberChoice);
        QCOMPARE(shown(page->commandLanguageLine()), command);
        QCOMPARE(ticked(*page), ticks);
        QCOMPARE(listed(*page), addresses);
        QCOMPARE(page->enabledSwitch()->isChecked(), enabled);
        QCOMPARE(page->clientIdField()->text(), clientId);
        QCOMPARE(page->clientSecretField()->placeholderText(), secretHint);
        // A member line without members cannot be tapped; one with members opens the sheet.
        ChoiceSheet* sheet = tap(page->memberLine());
        QCOMPARE(sheet != nullptr, memberChoice);
        if (sheet) {
            QCOMPARE(labels(sheet).first(), QString("Not chosen"));
            // Answers the sheet with no choice, so that it does not stay open when the row ends.
            sheet->choose(std::nullopt);
        }
    }

    // Everything the form holds goes out in the backend's order: trimmed texts but the
    // password, ticks in the order of the language table without unknown codes, the chosen
    // member as an integer, the command language, the switch; a stored secret left alone
    // goes out empty.
    void saveSendsTheForm() {
        // The client secret is stored first so that the form may leave it empty later, and the
        // unknown language xx so that the save can be seen to leave it out. The stored API
        // credentials also give the member line its list.
        store({{"kleos_client_id", "demo-client"},
               {"kleos_client_secret", "demo-secret"},
               {"dictation_languages", {"xx"}},
               {"notification_emails", {"ann@example.com"}}});
        KleosPage* page = open();
        // The spaces around the client ID, the law firm and the user name must be gone from the
        // request. The empty secret stands for the stored one.
        type(*page, "  demo-client ", "", " Cabinet Demo ", " demo ", "demo-password");
        QTest::keyClicks(page->passwordField(), " ");  // typed, so sent as typed
        // Italian is clicked twice, which ticks it and takes the tick off again. The others are
        // clicked as de, fr, pl but are read back, and later sent, as fr, de, pl.
        for (const char* code : {"de", "fr", "pl", "it", "it"})
            QTest::mouseClick(page->dictationLine(code), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(ticked(*page), (QStringList{"fr", "de", "pl"}));

        ChoiceSheet* sheet = tap(page->memberLine());
        QVERIFY(sheet);
        QCOMPARE(labels(sheet), (QStringList{"Not chosen", "Maître Dupont", "Maître Janssens"}));
        pick(sheet, "Maître Dupont");
        QCOMPARE(shown(page->memberLine()), QString("Maître Dupont"));
        sheet = tap(page->commandLanguageLine());
        // Eight entries: the app's own language and seven others. Polish is missing on purpose of
        // this check, although it can be ticked for dictation.
        QCOMPARE(labels(sheet), (QStringList{"App language", "Français", "Nederlands", "English", "Deutsch", "Italiano",
                                             "Español", "Svenska"}));
        pick(sheet, "Deutsch");
        sheet = tap(page->countryLine());
        // Only the number of countries is checked here; the click below then relies on the exact
        // label of one of them.
        QCOMPARE(labels(sheet).size(), 9);
        pick(sheet, "Netherlands (NL)");
        QCOMPARE(shown(page->countryLine()), QString("Netherlands (NL)"));
        QVERIFY(!page->enabledSwitch()->isChecked());  // configured and off
        // Turns the switch on, so that the request below has to carry true, a value that differs
        // from what was loaded.
        QTest::mouseClick(page->enabledSwitch(), Qt::LeftButton);

        test::await(page->save());
        // The latest request, because store() has already sent one before. The settings travel
        // inside a "data" member.
        const Json sent = bodyOf(saves().back())["data"];
        // Json is the ordered kind here, which keeps the members as written. The list therefore
        // states the order of the request as well as its values, with the member as the number 101
        // and not as a string.
        const Json expected = {{"kleos_client_id", "demo-client"},
                               {"kleos_client_secret", ""},
                               {"username", "demo"},
                               {"password", "demo-password "},
                               {"lawfirm_name", "Cabinet Demo"},
                               {"country_code", "NL"},
                               {"notification_emails", {"ann@example.com"}},
                               {"office_member_id", 101},
                               {"command_language", "de"},
                               {"dictation_languages", {"fr", "de", "pl"}},
                               {"enabled", true}};
        // Comparing the dumped texts makes order and number types count, and a failure prints both
        // requests in full.
        QCOMPARE(QString::fromStdString(sent.dump()), QString::fromStdString(expected.dump()));
        // The password with its space is not the account's: refused, and kept as typed.
        QCOMPARE(page->message(), QString(rejectedAccount));
        QCOMPARE(page->passwordField()->text(), QString("demo-password "));

        // None chosen again: null for member and command language.
        pick(tap(page->memberLine()), "Not chosen");
        pick(tap(page->commandLanguageLine()), "App language");
        // The right password this time, without the space. The client secret is still empty, so
        // this save also shows that the stored one goes on working.
        page->passwordField()->setText("demo-password");
        test::await(page->save());
        const Json again = bodyOf(saves().back())["data"];
        // No choice goes out as null and not as an empty string or a zero.
        QVERIFY(again["office_member_id"].is_null());
        QVERIFY(again["command_language"].is_null());
        QCOMPARE(page->message(), QString("Credentials checked. Time entries and documents are ready."));
    }

    // Every outcome of a save: the line below the form, its colour, the button back, and the
    // fields: secrets leave them after a save that went through and stay after one that failed.
    void saveOutcomes_data() {
        // The setup column is a keyword that saveOutcomes turns into typed values or into a fault
        // on the server; an empty one means that nothing special is arranged. The password is a
        // column of its own because it is both typed and checked afterwards.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        const QString complete = "Credentials checked. Time entries and documents are ready.";
        const QString apiOnly =
            "API credentials checked. Documents are ready; add your Kleos account to record time entries.";
        // Law firm, user name and password are all left empty. That is a success with its own
        // text, not an incomplete form.
        QTest::newRow("API credentials only") << "api"
                                              << "" << apiOnly << false;
        QTest::newRow("with the account") << ""
                                          << "demo-password" << complete << false;
        QTest::newRow("API credentials refused: 400") << "bad secret"
                                                      << "demo-password" << rejectedApi << true;
        QTest::newRow("account refused: 400") << ""
                                              << "wrong" << rejectedAccount << true;
        QTest::newRow("implausible address: 400") << "bad address"
                                                  << "demo-password"
                                                  << "Invalid email address: not an address." << true;
        QTest::newRow("Kleos unreachable: 503") << "kleos down"
                                                << "demo-password" << unreachable << true;
        // The message of a 400 is shown in the backend's own words, so it must appear letter for
        // letter, tags and ampersand included.
        QTest::newRow("backend's words with markup: 400") << "markup"
                                                          << "demo-password"
                                                          << "<b>Refused</b> & gone" << true;
        // Unlike with a 400, the words in the answer are not shown: the body says "internal", the
        // page gives its own text with the status. The 401 below works the same way, with
        // "expired" in the body.
        QTest::newRow("server error") << "500"
                                      << "demo-password"
                                      << "Server error (500)." << true;
        QTest::newRow("session refused") << "401"
                                         << "demo-password"
                                         << "Session expired: log in again." << true;
        QTest::newRow("connection dropped") << "drop"
                                            << "demo-password"
                                            << "Could not save. Check your Internet connection." << true;
        // The save goes through and only the reading back after it fails. The user must still be
        // told of the success, and the secrets must still leave their fields.
        QTest::newRow("saved, not read back") << "no reload"
                                              << "demo-password" << complete << false;
    }
    void saveOutcomes() {
        QFETCH(QString, setup);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, isError);
        KleosPage* page = open();
        // Two rows differ in what is typed: "bad secret" enters a wrong client secret, and "api"
        // leaves the whole account empty. The others fill in the form completely.
        type(*page, "demo-client", setup == "bad secret" ? "not-it" : "demo-secret",
             setup == "api" ? "" : "Cabinet Demo", setup == "api" ? "" : "demo", password);
        const std::string save = cloud->functionPath("saveKleosCredentials");
        if (setup == "bad address") answer(*page, "not an address", "ok");
        if (setup == "kleos down") cloud->control("PUT", "/__control/kleos", {{"reachable", false}});
        if (setup == "markup")
            cloud->fault(
                {{"path", save}, {"status", 400}, {"body", R"({"error":{"message":"<b>Refused</b> & gone"}})"}});
        if (setup == "500") cloud->fault({{"path", save}, {"status", 500}, {"body", R"({"message":"internal"})"}});
        if (setup == "401") cloud->fault({{"path", save}, {"status", 401}, {"body", R"({"message":"expired"})"}});
        if (setup == "drop") cloud->fault({{"path", save}, {"drop", true}});
        // Set only now, after open(), so that the first load goes through and the fault meets the
        // reading back after the save.
        if (setup == "no reload") cloud->fault({{"path", cloud->functionPath("getKleosCredentials")}, {"drop", true}});

        // A click and not page->save(), so that the state in between can be checked. The page has
        // to be in its saving state by the time the click returns, before the event loop runs
        // again.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(page->saving());
        QVERIFY(!page->saveButton()->isEnabled());
        QCOMPARE(page->saveButton()->text(), QString("Checking with Kleos…"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);  // no second save meanwhile
        QVERIFY(test::waitUntil([&] { return !page->saving(); }, 15s));
        // One save from the page; a connection closed without an answer is tried once more by
        // the HTTP transport itself, which sends that one save again.
        QCOMPARE(saves().size(), std::size_t(setup == "drop" ? 2 : 1));

        QCOMPARE(page->message(), message);
        QCOMPARE(page->messageIsError(), isError);
        QVERIFY(page->messageLabel()->isVisible());
        QCOMPARE(page->messageLabel()->text(), message);
        QCOMPARE(page->messageLabel()->textFormat(), Qt::PlainText);  // shown as sent, never as markup
        // The colour is read from the palette the label draws with: red for an error, green for a
        // success.
        QCOMPARE(page->messageLabel()->palette().color(QPalette::WindowText),
                 isError ? QColor(198, 40, 40) : QColor(46, 125, 50));
        QVERIFY(page->saveButton()->isEnabled());
        QCOMPARE(page->saveButton()->text(), QString("Check and save"));
        // After a failure everything typed stays, so that the user corrects one field and not all
        // of them. "Cabinet Demo" can be expected in each of these rows because the one row
        // without a law firm is a success.
        if (isError) {
            QCOMPARE(page->passwordField()->text(), password);
            QCOMPARE(page->clientSecretField()->text(), QString(setup == "bad secret" ? "not-it" : "demo-secret"));
            QCOMPARE(page->lawFirmField()->text(), QString("Cabinet Demo"));
            // The refused address stays listed too, for the user to see and remove.
            QCOMPARE(page->form().addresses,
                     QStringList(setup == "bad address" ? QStringList{"not an address"} : QStringList()));
        } else {
            for (QLineEdit* secret : {page->clientSecretField(), page->passwordField()}) {
                QVERIFY(secret->text().isEmpty());
                QVERIFY(!secret->isUndoAvailable());  // not even an undo brings it back
            }
            QCOMPARE(page->clientSecretField()->placeholderText(), QString("Unchanged"));
            // The hint appears only if a password was sent: the row with API credentials only has
            // none stored. The row without a reading back expects "Unchanged" as well, so the hint
            // cannot depend on that second answer.
            QCOMPARE(page->passwordField()->placeholderText(), QString(password.isEmpty() ? "" : "Unchanged"));
            QCOMPARE(page->clientIdField()->text(), QString("demo-client"));
        }
    }

    // No members before the first save; the save that checks the API credentials brings them.
    void membersArriveWithTheSave() {
        // Nothing is stored for this account yet, so the load brings no members.
        KleosPage* page = open();
        QCOMPARE(shown(page->memberLine()), QString("Available after saving"));
        // Drawn grey, as a text that is no choice yet.
        const QImage drawn = page->memberLine()->control()->grab().toImage();
        // Starts at white and keeps the darkest grey value found in the drawn control. Text in the
        // normal dark colour would pull it close to 0; the grey text has to stay above 100. The
        // value is printed when the check fails.
        int darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        QVERIFY2(darkest > 100, qPrintable(QString::number(darkest)));
        // The API credentials alone are enough to get the member list; no account is needed for
        // it.
        type(*page, "demo-client", "demo-secret", "", "", "");
        test::await(page->save());
        QVERIFY(!page->messageIsError());
        QCOMPARE(shown(page->memberLine()), QString("Not chosen"));
        ChoiceSheet* sheet = tap(page->memberLine());
        QVERIFY(sheet);
        pick(sheet, "Maître Janssens");
        // The form keeps the id behind the chosen name, the same 102 that
        // loadShowsTheStoredSettings uses for this member.
        QCOMPARE(page->form().memberId, std::optional<qint64>(102));
    }

    void addAddress_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("after");
        const QStringList before{"ann@example.com"};
        QTest::newRow("spaces around") << "  bob@example.com  "
                                       << "ok" << QStringList{"ann@example.com", "bob@example.com"};
        QTest::newRow("Enter") << "bob@example.com"
                               << "enter" << QStringList{"ann@example.com", "bob@example.com"};
        // The space in front matters: the text has to be trimmed before it is compared, or the
        // same address would be listed twice.
        QTest::newRow("already listed") << " ann@example.com"
                                        << "ok" << before;
        // Duplicates are compared letter for letter, capitals included, so this one is added.
        QTest::newRow("another case is another address") << "Ann@example.com"
                                                         << "ok" << QStringList{"ann@example.com", "Ann@example.com"};
        QTest::newRow("empty") << ""
                               << "ok" << before;
        QTest::newRow("spaces only") << "   "
                                     << "enter" << before;
        QTest::newRow("cancelled") << "bob@example.com"
                                   << "cancel" << before;
        QTest::newRow("escape") << "bob@example.com"
                                << "escape" << before;
    }
    void addAddress() {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QStringList, after);
        cloud->script("getKleosCredentials.result", Json{{"notification_emails", {"ann@example.com"}}});
        KleosPage* page = open();
        answer(*page, typed, how);
        // The form holds the new list as soon as the dialog has been answered, while the lines on
        // the page are given time to follow. Hence a plain comparison here and a retried one
        // below.
        QCOMPARE(page->form().addresses, after);
        QTRY_COMPARE(listed(*page), after);
        QVERIFY(page->findChildren<AddAddressDialog*>().size() <= 1);
    }

    // Removing an address removes every entry equal to it; the list is saved as shown.
    void removeAddress() {
        cloud->script("getKleosCredentials.result",
                      Json{{"notification_emails", {"a@example.com", "b@example.com", "a@example.com"}}});
        KleosPage* page = open();
        AddressLine* first = page->addressLines().front();
        QCOMPARE(first->removeButton()->toolTip(), QString("Remove"));
        // The click removes the line this button belongs to, so neither may be used after it.
        QTest::mouseClick(first->removeButton(), Qt::LeftButton);
        QCOMPARE(page->form().addresses, QStringList{"b@example.com"});
        QTRY_COMPARE(listed(*page), QStringList{"b@example.com"});
        QTest::mouseClick(page->addLine(), Qt::LeftButton);  // the add line opens the dialog too
        auto* dialog = page->findChild<AddAddressDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        // Closes the dialog, so that it is not left open when the window goes.
        dialog->reject();
    }

    // The page closed while its load or its save is on its way: nothing is applied to it and
    // nothing crashes when the answer arrives.
    void closedWhileInFlight_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("loading") << false;
        QTest::newRow("saving") << true;
    }
    void closedWhileInFlight() {
        QFETCH(bool, saving);
        // Turns null when the page is destroyed, which is how the test sees that the page is
        // really gone and not merely hidden.
        QPointer<KleosPage> page;
        if (saving) {
            page = open();
            type(*page, "demo-client", "demo-secret", "", "", "");
            // Holds the answer back for 400 ms, long enough to close the page in the meantime. It
            // is set after open(), so the load is not concerned.
            cloud->fault({{"path", cloud->functionPath("saveKleosCredentials")}, {"delayMs", 400}});
            QTest::mouseClick(page->saveButton(), Qt::LeftButton);
            QVERIFY(page->saving());
        } else {
            cloud->fault({{"path", cloud->functionPath("getKleosCredentials")}, {"delayMs", 400}});
            // Built by hand, because open() would wait for the very answer that has to be still on
            // its way.
            page = new KleosPage(*backend);
            auto closed = navigator->push(page);
        }
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // The navigator has let go of the page as soon as the click returns; the page itself is
        // destroyed a little later, so that is waited for.
        QCOMPARE(navigator->depth(), 0);
        QTRY_VERIFY(page.isNull());
        // Longer than the 400 ms delay, and with the event loop running, so the late answer comes
        // in while the page no longer exists. Without this wait the test would end before the
        // moment it is about.
        QTest::qWait(700);  // the answer arrives
        // The save still completes in the backend.
        if (saving) QVERIFY(test::await(backend->kleosSettings())["has_client_secret"] == true);
    }

    // The whole form from the keyboard: Tab reaches every line in reading order (the
    // choices and the ticks included), Enter opens a choice and picks in its sheet, Space
    // and Enter tick, assistive technology reads a line's value or state, Escape leaves.
    void keyboardWalk() {
        applyPanelLook();
        KleosPage* page = open();
        // The page goes away on the Escape at the end, so the last wait needs a pointer that
        // notices this.
        QPointer<KleosPage> alive(page);
        navigator->window()->activateWindow();
        // Keyboard focus exists only in the active window. Without this wait focusWidget() could
        // be null and the key clicks below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(navigator->window()));
        page->backButton()->setFocus();
        // The fields in reading order, starting after the back button. The member line is left
        // out: before the first save it offers no choice, and Tab passes over it. A new control on
        // the form needs its place in this list.
        std::vector<QWidget*> expected{page->clientIdField(),      page->clientSecretField(), page->countryLine(),
                                       page->lawFirmField(),       page->userNameField(),     page->passwordField(),
                                       page->commandLanguageLine()};
        for (const char* code : {"fr", "nl", "en", "de", "it", "es", "sv", "pl"})
            expected.push_back(page->dictationLine(code));
        expected.insert(expected.end(), {page->addLine(), page->enabledSwitch(), page->saveButton()});
        for (QWidget* next : expected) {
            // The key goes to whatever has the focus now, so one wrong step shows up at once, at
            // the control where the order breaks.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The walk forward ends on the save button, the last entry, so the way back starts with
        // the one before it and ends on the client ID.
        for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), *it);
        }

        FormRow* country = page->countryLine();
        country->setFocus();
        QTest::keyClick(country, Qt::Key_Return);
        auto* sheet = navigator->findChild<ChoiceSheet*>();
        QVERIFY(sheet);
        QWidget* option = sheet->optionButtons().back();
        const QString label = static_cast<QAbstractButton*>(option)->text();  // the sheet goes once it answers
        option->setFocus();
        QTest::keyClick(option, Qt::Key_Return);
        // Lets the answered sheet be deleted now, so that the focus checked below is the final
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString picked = shown(country);
        QCOMPARE(picked, label);
        // The name read aloud is the title and the value together, so a choice has to update it.
        // The namespace is spelled out because tr() alone would mean the one every QObject has.
        QCOMPARE(country->accessibleName(), orvane::tr().kleosCountry() + ", " + picked);
        QCOMPARE(QApplication::focusWidget(), country);  // back where the choice began

        FormRow* german = page->dictationLine("de");
        const bool before = ticked(*page).contains("de");
        // The line reports its own checked state for assistive technology; it has to agree with
        // the tick that is drawn, before and after each key.
        QCOMPARE(german->isChecked(), before);
        german->setFocus();
        QTest::keyClick(german, Qt::Key_Space);
        QCOMPARE(ticked(*page).contains("de"), !before);
        QCOMPARE(german->isChecked(), !before);
        // The Enter key of the number pad is another key code than Return, so it is tried
        // separately. It ticks the other way and brings back the state from before.
        QTest::keyClick(german, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(ticked(*page).contains("de"), before);

        QTest::keyClick(german, Qt::Key_Escape);
        QVERIFY(test::waitUntil([&] { return !alive || navigator->depth() == 0; }, 5s));
        QCOMPARE(navigator->depth(), 0);
    }

    // A change of language reads every text again and keeps what was typed and chosen.
    void languageChange() {
        KleosPage* page = open();
        type(*page, "demo-client", "demo-secret", "", "", "");
        QTest::mouseClick(page->dictationLine("nl"), Qt::LeftButton, {}, QPoint(10, 10));
        // Leaves a message on the page, which gives the change of language a text to translate.
        test::await(page->save());
        // Typed only after the save, because a successful save empties the secret fields.
        page->passwordField()->setText("typed again");
        useLanguage("de");
        rebuildAll();
        // Collects the labels that show when the page does. It is called anew for each check, so
        // it reads the texts after the change.
        const auto texts = [&] {
            QStringList all;
            for (QLabel* label : page->findChildren<QLabel*>())
                if (label->isVisibleTo(page)) all << label->text();
            return all;
        };
        QVERIFY(texts().contains("Kleos-Zugangsdaten"));
        QVERIFY(texts().contains("KLEOS-API"));
        QCOMPARE(page->saveButton()->text(), QString("Prüfen und speichern"));
        // The page must give its message in the new language, so it cannot just keep the English
        // text from the time of the save.
        QCOMPARE(page->message(), orvane::tr().kleosSavedApiOnly());
        QCOMPARE(page->messageLabel()->text(), orvane::tr().kleosSavedApiOnly());
        QCOMPARE(shown(page->commandLanguageLine()), QString("Sprache der App"));
        QCOMPARE(page->passwordField()->text(), QString("typed again"));
        QCOMPARE(page->clientSecretField()->placeholderText(), QString("Unverändert"));
        QCOMPARE(ticked(*page), QStringList{"nl"});
        QVERIFY(page->passwordField()->isVisibleTo(page));
        // The language holds for the whole program and init() does not set it, so the tests that
        // follow need English back.
        useLanguage("en");
    }

    // Renders every state of the page in every language at 1x and 2x when
    // ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the Kleos page");
        QDir().mkpath(out);
        // A very long address is among the settings, so that the pictures show how a line copes
        // with a text wider than the page.
        store({{"kleos_client_id", "demo-client"},
               {"kleos_client_secret", "demo-secret"},
               {"notification_emails",
                {"ann.dupont-janssens.with.a.long.address@cabinet-demo.example.com", "bob@example.com"}},
               {"dictation_languages", {"fr", "nl"}}});
        // The settings window opens 440 wide.
        navigator->resize(440, 700);
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (double ratio : {1.0, 2.0}) {
                // Events are handled first, so that the layout is up to date before drawing. The
                // image gets more pixels and the matching ratio: 440 by 700 at 2.0 becomes 880 by
                // 1400 pixels showing the same content. The name is put together as in
                // kleos_top_de_2x.png.
                const auto save = [&](QWidget& widget, const QString& name) {
                    QApplication::processEvents();
                    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    widget.render(&image);
                    image.save(QString("%1/kleos_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                // The whole form at once: a window as tall as the form.
                const auto saveForm = [&](KleosPage& page, const QString& name) {
                    QApplication::processEvents();
                    // The natural height of the scrolled content plus 60 for what lies outside it,
                    // so that nothing is cut off. The window then returns to 700 for the next
                    // picture.
                    const int height = page.findChild<QScrollArea*>()->widget()->sizeHint().height() + 60;
                    navigator->resize(440, height);
                    save(*navigator, name);
                    navigator->resize(440, 700);
                };
                // The delay keeps the page in its loading state long enough for the first picture.
                // It is meant for one request, so the reading after a save is not slowed down.
                cloud->fault({{"path", cloud->functionPath("getKleosCredentials")}, {"delayMs", 300}, {"times", 1}});
                auto* page = new KleosPage(*backend);
                auto closed = navigator->push(page);
                save(*navigator, "loading");
                QVERIFY(test::waitUntil([&] { return page->state() == KleosPage::State::form; }));
                save(*navigator, "top");
                saveForm(*page, "form");
                // The secret is left empty because it is already stored; the wrong password is
                // what brings about the failure to be drawn.
                type(*page, "demo-client", "", "Cabinet Demo", "demo", "wrong");
                test::await(page->save());
                saveForm(*page, "failure");
                page->passwordField()->setText("demo-password");
                test::await(page->save());
                saveForm(*page, "saved");
                auto asked = page->addAddress();
                auto* dialog = page->findChild<AddAddressDialog*>();
                QTest::keyClicks(dialog->field(), "new@example.com");
                // The dialog is drawn by itself, so it is first brought to the size its content
                // needs in this language.
                dialog->adjustSize();
                save(*dialog, "dialog");
                dialog->reject();
                page->finish();
                QApplication::processEvents();

                // Makes the load of the next page fail, once, so that the loads of the following
                // rounds go through.
                cloud->fault({{"path", cloud->functionPath("getKleosCredentials")}, {"status", 500}, {"times", 1}});
                auto* failed = new KleosPage(*backend);
                auto gone = navigator->push(failed);
                QVERIFY(test::waitUntil([&] { return failed->state() == KleosPage::State::unavailable; }));
                save(*navigator, "unavailable");
                failed->finish();
                QApplication::processEvents();
            }
        }
        // Back to the language the other tests expect.
        useLanguage("en");
    }
};

// A full application object is needed here, since the tests create, click and draw widgets.
QTEST_MAIN(TestKleosPage)
#include "tst_kleos_page.moc"
