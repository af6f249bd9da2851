/*
 * Runs Backend against a cloud on this machine that keeps accounts, documents and stored files and
 * records the requests it gets. Before a test a new user is signed in and the record is cleared;
 * the test then calls Backend, waits for the result with test::await, and checks the returned
 * value, the requests sent, or what the cloud now holds. Faults and scripted values set on the
 * cloud have to be in place before the call they are meant for. The one cloud object serves the
 * whole run, while user, account and backend are new for each test.
 */
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cloud/backend.h"
#include "core/errors.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// A record holds the body as text, so it is parsed a second time. The ordered type keeps the
// members as sent, which lets tests compare dumps.
Json bodyOf(const Json& record) { return Json::parse(record["body"].get<std::string>()); }

}  // namespace

class TestBackend : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    // The account's folder; recordingsRoundTrip also downloads into it.
    std::unique_ptr<QTemporaryDir> data;
    std::unique_ptr<Account> account;
    // Built on *account, hence declared after it and reset before it in cleanup().
    std::unique_ptr<Backend> backend;
    // Differs from test to test, so document paths are built from it at the time of use.
    std::string uid;
    // Gives each test an address of its own: user1, user2 and so on.
    int userCount = 0;

    // What was sent to one function since the last clearRequests(), oldest first.
    Json requests(const std::string& function) { return cloud->requests(cloud->functionPath(function)); }
    std::string recordingPath(const std::string& id) { return "users/" + uid + "/Recording/" + id; }

private slots:
    void initTestCase() { cloud = std::make_unique<test::LocalCloud>(); }
    // Qt Test calls this before each test and each row of a table, so rows share no user.
    void init() {
        cloud->reset();
        data = std::make_unique<QTemporaryDir>();
        auto email = "user" + std::to_string(++userCount) + "@example.com";
        uid = cloud->createUser(email, "secret1");
        account = std::make_unique<Account>(Environment::named("local"), fs::path(data->path().toStdString()),
                                            std::make_shared<FakeSecretProtector>());
        // Has to finish before Backend is used, since its requests carry the account's token.
        test::await(account->signIn(email, "secret1"));
        backend = std::make_unique<Backend>(*account);
        // Last, so that the sign-in is not counted: tests take the first record as their own first
        // request.
        cloud->clearRequests();
    }
    // Also runs after a failed test. The folder stays until the next init() replaces it, so it
    // outlives the account that uses it.
    void cleanup() {
        backend.reset();
        account.reset();
    }

    void valueMapping() {
        auto from = [](const char* text) { return Backend::fromFirestore(Json::parse(text)).dump(); };
        // An empty map or array comes without its "fields" or "values" member, which must not be
        // an error.
        QCOMPARE(from(R"({"mapValue":{}})"), std::string("{}"));
        QCOMPARE(from(R"({"arrayValue":{}})"), std::string("[]"));
        // Firestore sends integers as strings; the result is a JSON number again.
        QCOMPARE(from(R"({"integerValue":"42"})"), std::string("42"));
        // With an integerValue that is a number and not a string beside it, the stringValue is
        // what comes out.
        QCOMPARE(from(R"({"integerValue":42,"stringValue":"x"})"), std::string("\"x\""));
        QCOMPARE(from(R"({"doubleValue":0.5})"), std::string("0.5"));
        QCOMPARE(from(R"({"booleanValue":false})"), std::string("false"));
        QCOMPARE(from(R"({"stringValue":""})"), std::string("\"\""));
        // Timestamps stay text, exactly as received.
        QCOMPARE(from(R"({"timestampValue":"2026-01-02T03:04:05Z"})"), std::string("\"2026-01-02T03:04:05Z\""));
        QCOMPARE(from(R"({"nullValue":null})"), std::string("null"));
        QCOMPARE(
            from(
                R"({"mapValue":{"fields":{"a":{"arrayValue":{"values":[{"stringValue":"x"},{"integerValue":"-3"}]}}}}})"),
            std::string(R"({"a":["x",-3]})"));
        // Members keep their order, b before a, and a nested object becomes a nested mapValue.
        QCOMPARE(
            Backend::toFirestore(Json::parse(R"({"b":"x","a":{"c":"y"}})")).dump(),
            std::string(
                R"({"mapValue":{"fields":{"b":{"stringValue":"x"},"a":{"mapValue":{"fields":{"c":{"stringValue":"y"}}}}}}})"));
        // Writing takes strings and objects of them. The last case shows that a wrong value inside
        // an object is refused like one at the top.
        for (auto bad : {Json(true), Json(3), Json::array(), Json{{"a", nullptr}}}) {
            try {
                Backend::toFirestore(bad);
                QFAIL("no error");
            } catch (const std::invalid_argument& e) {
                // rfind with position 0 tests for a prefix.
                QVERIFY(std::string(e.what()).rfind("unsupported value: ", 0) == 0);
            }
        }
        // Terms lose the spaces and line breaks around them, and empty pieces are dropped, so the
        // comma at the end adds nothing.
        QCOMPARE(Backend::lexiconTerms("a, b\n, c,"), (std::vector<std::string>{"a", "b", "c"}));
        QVERIFY(Backend::lexiconTerms(",,\n,\n").empty());
    }

    void recordingFields_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("transcribed");
        QTest::addColumn<bool>("dated");
        // The duration is rounded, not cut: 1234.6 gives 1235. Status 3 counts as transcribed,
        // while 2 in the last row does not.
        QTest::newRow("complete")
            << R"({"recordingName":"Memo","created_at":"2026-03-01T10:00:00Z","duration_ms":1234.6,"transcription_status":3})"
            << "Memo" << qint64(1235) << true << true;
        QTest::newRow("empty") << "{}"
                               << "" << qint64(0) << false << false;
        // A date that cannot be read leaves created invalid and does not fail the whole record.
        QTest::newRow("bad date, pending") << R"({"created_at":"yesterday","transcription_status":2})"
                                           << "" << qint64(0) << false << false;
    }
    void recordingFields() {
        QFETCH(QString, fields);
        QFETCH(QString, name);
        QFETCH(qint64, duration);
        QFETCH(bool, transcribed);
        QFETCH(bool, dated);
        auto r = Recording::fromDocument("projects/p/databases/(default)/documents/users/u/Recording/abc",
                                         Json::parse(fields.toStdString()));
        // The identifier is the last segment of the document's full name.
        QCOMPARE(r.identifier, std::string("abc"));
        QCOMPARE(QString::fromStdString(r.name), name);
        QCOMPARE(r.durationMs, duration);
        QCOMPARE(r.transcribed, transcribed);
        QCOMPARE(r.created.isValid(), dated);
        if (dated) {
            // Held in local time for display, yet the same instant: back in UTC it is 10:00 again.
            QCOMPARE(r.created.timeSpec(), Qt::LocalTime);
            QCOMPARE(r.created.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
        }
        // No row has a fileName and the cloud holds no such recording, so the download has to end
        // in an error.
        QVERIFY_THROWS_EXCEPTION(BackendException, test::await(backend->downloadAudio(r, "/tmp/never")));
    }

    void preferencesAndLexiconEdits() {
        QCOMPARE(test::await(backend->preferences()).dump(), std::string("{}"));
        test::await(backend->addToLexicon("fr", "Orvane"));
        test::await(backend->addToLexicon("fr", "orvane"));  // another case: added again
        test::await(backend->setPreference("date_format", "dd/MM"));
        // Counted before the repeated call, which may add one request, the read; a write would
        // make it two.
        auto patches = cloud->requests("/v1/projects").size();
        test::await(backend->addToLexicon("fr", "Orvane"));  // present exactly: read only
        QCOMPARE(cloud->requests("/v1/projects").size(), patches + 1);
        auto lexicons = test::await(backend->lexicons());
        // A lexicon is one text with its terms separated by commas, and the terms differ by case.
        QCOMPARE(lexicons["fr"], std::string("Orvane, orvane"));
        auto prefs = test::await(backend->preferences());
        QVERIFY(prefs["date_format"] == "dd/MM");  // the other member stayed

        // A key that is not an identifier stays one field.
        test::await(backend->setPreference("a.b", "x"));
        // In a Firestore field path an unquoted dot leads into a map, so a.b would name the member
        // b of a. The flat key has to come back instead.
        QVERIFY(test::await(backend->preferences())["a.b"] == "x");
    }

    void anotherUsersDocumentIsRefused() {
        auto other = cloud->createUser("other@example.com", "secret1");
        // Put in place directly, without Backend, since the signed-in user has no right to write
        // there.
        cloud->putDocument("users/" + other + "/Recording/secret",
                           {{"recordingName", {{"stringValue", "theirs"}}}, {"created_at", {{"stringValue", "2026"}}}});
        // An identifier crafted to climb out of this user's document reaches nothing else.
        auto e = test::thrown<BackendException>(
            [&] { test::await(backend->renameRecording("../../" + other + "/Recording/secret", "mine")); });
        // Either answer will do: the address may be refused as malformed, or name a document that
        // does not exist.
        QVERIFY(e.code() == 400 || e.code() == 404);
        QVERIFY(cloud->document("users/" + other + "/Recording/secret")["fields"]["recordingName"]["stringValue"] ==
                "theirs");
        // The slashes of the identifier are sent as %2F, so it remains one segment of the path and
        // the dots do not climb.
        auto sent = cloud->requests("/v1/projects").back()["target"].get<std::string>();
        QVERIFY(sent.find("..%2F..%2F") != std::string::npos);
    }

    void setPreferenceNeedsTheDocument() {
        // Only the user's document goes; the account stays signed in, so the 404 is about the
        // document.
        cloud->control("DELETE", "/__control/documents/users/" + uid + "?project=orvane-local");
        QCOMPARE(test::thrown<BackendException>([&] { test::await(backend->setPreference("gender", "f")); }).code(),
                 404);
        // The refused write must not create the document as a side effect.
        QVERIFY(cloud->document("users/" + uid).is_null());
    }

    void functionAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Empty marks the row in which the call succeeds.
        QTest::addColumn<QString>("message");
        // The message is looked for inside "error" first; the next row has it at the top level.
        QTest::newRow("callable error") << 400 << R"({"error":{"message":"inner text","status":"INVALID_ARGUMENT"}})"
                                        << "inner text";
        QTest::newRow("plain message") << 503 << R"({"message":"Kleos is down"})"
                                       << "Kleos is down";
        // A body that is not JSON becomes the message as it is.
        QTest::newRow("html page") << 500 << "<html><body>Error: Server Error</body></html>"
                                   << "<html><body>Error: Server Error</body></html>";
        // A success status is not enough: without an object in the body the call fails, and the
        // exception carries code 200.
        QTest::newRow("200 without object") << 200 << "[1]"
                                            << "[1]";
        QTest::newRow("202 with object") << 202 << R"({"text":"Accepted."})"
                                         << "";
    }
    void functionAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        // Answers one call in place of the function, then the cloud behaves normally again.
        cloud->fault({{"path", cloud->functionPath("desktopFormat")},
                      {"method", "POST"},
                      {"status", status},
                      {"body", body.toStdString()},
                      {"times", 1}});
        if (message.isEmpty()) {
            QCOMPARE(test::await(backend->format("x", 10)), std::string("Accepted."));
            return;
        }
        auto e = test::thrown<BackendException>([&] { test::await(backend->format("x", 10)); });
        QCOMPARE(e.code(), status);
        QCOMPARE(QString::fromStdString(e.message()), message);
    }

    void formatBody() {
        // One character over the limit, with a different one in front. Only the last 400 are sent,
        // so the X must be missing from what arrives.
        std::string previous(401, 'p');
        previous[0] = 'X';
        // As the text continues an earlier one, the sentence keeps its small first letter; the
        // spoken "comma" and "question mark" become signs.
        auto text = test::await(backend->format("hello world comma how are you question mark", 1200, previous, true));
        QCOMPARE(text, std::string("hello world, how are you?"));
        test::await(backend->format("bonjour", 300, std::string(), false));
        auto sent = requests("desktopFormat");
        auto first = bodyOf(sent[0]), second = bodyOf(sent[1]);
        QCOMPARE(first["previous"].get<std::string>(), std::string(400, 'p'));
        QVERIFY(first["continues"] == true);
        // An empty previous text and a false continues leave no keys in the body.
        QCOMPARE(second.dump(), std::string(R"({"transcript":"bonjour","audioMs":300})"));
        QVERIFY(sent[0]["headers"]["Authorization"].get<std::string>().rfind("Bearer idt.", 0) == 0);
        test::await(backend->warm());
        // warm() calls the same function but sends no token.
        QVERIFY(!requests("desktopFormat").back()["headers"].contains("Authorization"));
    }

    // The stand-in's formatter: sentence capitals and spacing, numbers left whole.
    void formatKeepsNumbersWhole() {
        // The point in 1.6 must not end a sentence, nor the comma in 2,5 gain a space, while the
        // spoken "full stop" does both: a sign, then a capital.
        auto text = test::await(backend->format("local dictation of 1.6 seconds full stop then 2,5 more", 1600));
        QCOMPARE(text, std::string("Local dictation of 1.6 seconds. Then 2,5 more"));
    }

    void speechTokenIsSharedAndRenewed() {
        // Scripted twice, for the two sessions fetched before the next script call.
        cloud->script("desktopSession.expiresIn", 149);
        cloud->script("desktopSession.expiresIn", 149);
        backend->startDictation();
        // Both are asked for before either is awaited, so the second has to join the request
        // already under way.
        auto a = backend->speechToken(), b = backend->speechToken();
        QCOMPARE(test::await(a), test::await(b));
        QCOMPARE(requests("desktopSession").size(), std::size_t(1));
        test::await(backend->speechToken());  // 149 s is inside the margin: renewed
        auto sent = requests("desktopSession");
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(bodyOf(sent[0]).dump(), std::string("{}"));
        // The renewal falls within the same dictation, which the body tells the function; the
        // first request had an empty one.
        QCOMPARE(bodyOf(sent[1]).dump(), std::string(R"({"resuming":true})"));
        cloud->script("desktopSession.expiresIn", 151);
        // The token held has 149 s at most, so this dictation fetches a third session, with the
        // longer life.
        backend->startDictation(true);
        test::await(backend->speechToken());
        test::await(backend->speechToken());  // 151 s: reused
        // Still three after two more calls. With 149 s renewed and 151 s reused, the limit lies
        // between them, which leaves the test little time between fetching and asking again.
        QCOMPARE(requests("desktopSession").size(), std::size_t(3));
    }

    void recordingsRoundTrip() {
        auto saved =
            test::await(backend->save({"raw words", "Hello there.", 4321, "en", 80, std::nullopt, true, "d-1"}));
        // Comparing the whole dump pins the names and order of the members. The nullopt leaves no
        // key, and Backend adds clientVersion itself.
        auto body = bodyOf(requests("desktopSave")[0]);
        QCOMPARE(
            body.dump(),
            std::string(
                R"({"rawTranscription":"raw words","text":"Hello there.","audioMs":4321,"language":"en","clientVersion":"0.16.1","micStartMs":80,"micKeptAwake":true,"dictationId":"d-1"})"));
        test::await(backend->uploadAudio(saved.uploadUrl, std::string(3200, 'a')));
        // The signed address carries its own permission, so the account's token is not sent along.
        QVERIFY(!cloud->requests("/signed-upload").back()["headers"].contains("Authorization"));
        // The address works once: a second upload to it is answered with 403.
        QCOMPARE(
            test::thrown<BackendException>([&] { test::await(backend->uploadAudio(saved.uploadUrl, "again")); }).code(),
            403);

        auto list = test::await(backend->recentRecordings());
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list[0].identifier, saved.recordingId);
        // The audioMs given to save() comes back as the duration.
        QCOMPARE(list[0].durationMs, 4321);
        QVERIFY(list[0].transcribed);
        QCOMPARE(test::await(backend->recordingText(saved.recordingId)), std::string("Hello there."));

        test::await(backend->renameRecording(saved.recordingId, "Renamed"));
        QCOMPARE(test::await(backend->recentRecordings())[0].name, std::string("Renamed"));

        // The test does not make the recordings folder; the download has to.
        auto file = fs::path(data->path().toStdString()) / "recordings" / "copy.wav";
        test::await(backend->downloadAudio(list[0], file));
        // The size of the audio uploaded above.
        QCOMPARE(fs::file_size(file), std::uintmax_t(3200));

        test::await(backend->deleteRecording(list[0]));
        QVERIFY(test::await(backend->recentRecordings()).empty());
        // Already gone: "Recording not found." ends the delete with no further request.
        cloud->clearRequests();
        test::await(backend->deleteRecording(list[0]));
        // The call to the function alone: its answer must not lead to the fallback deletes, which
        // are for a missing function.
        QCOMPARE(cloud->requests().size(), std::size_t(1));
    }

    void recordingTextPrefersTheImprovedText() {
        cloud->putDocument(recordingPath("r1"), {{"created_at", {{"stringValue", "2026-01-01T00:00:00Z"}}}});
        // A recording without any text reads as empty, not as an error.
        QCOMPARE(test::await(backend->recordingText("r1")), std::string());
        cloud->putDocument(recordingPath("r1") + "/transcription/t1",
                           {{"improved_transcription", {{"stringValue", "   "}}},
                            {"raw_transcription", {{"stringValue", "raw"}}},
                            {"created_at", {{"timestampValue", "2026-01-01T00:00:00Z"}}}});
        // An improved text of nothing but spaces counts as absent, so the raw one is returned.
        QCOMPARE(test::await(backend->recordingText("r1")), std::string("raw"));
    }

    // Newest first as Firestore orders them: ties by document name in the same direction,
    // values of different types by type (null, booleans, numbers, timestamps, strings, ...,
    // maps); a recording without the field is not listed.
    void recentRecordingsOrder_data() {
        QTest::addColumn<std::vector<Json>>("createdAt");  // of r1, r2, ...; null: no field
        QTest::addColumn<QString>("order");
        const Json same = {{"stringValue", "2026-03-05T13:07:00Z"}};
        QTest::newRow("ties") << std::vector<Json>{same, same, same} << "r3 r2 r1";
        // From the top: map r6, string r2, timestamp r1, number r3, boolean r5, null r4. The
        // seventh has no field and is missing from the list.
        QTest::newRow("types") << std::vector<Json>{{{"timestampValue", "2026-01-01T00:00:00Z"}},
                                                    {{"stringValue", "2025"}},
                                                    {{"integerValue", "7"}},
                                                    {{"nullValue", nullptr}},
                                                    {{"booleanValue", true}},
                                                    {{"mapValue", Json::object()}},
                                                    Json()}
                               << "r6 r2 r1 r3 r5 r4";
    }
    void recentRecordingsOrder() {
        QFETCH(std::vector<Json>, createdAt);
        QFETCH(QString, order);
        for (std::size_t i = 0; i < createdAt.size(); ++i) {
            Json fields = {{"recordingName", {{"stringValue", "x"}}}};
            // A plain null in the table means no field at all; a Firestore null is the object with
            // nullValue, which is not null here and gets stored.
            if (!createdAt[i].is_null()) fields["created_at"] = createdAt[i];
            cloud->putDocument(recordingPath("r" + std::to_string(i + 1)), fields);
        }
        QStringList listed;
        for (const Recording& r : test::await(backend->recentRecordings()))
            listed << QString::fromStdString(r.identifier);
        QCOMPARE(listed.join(' '), order);
    }

    void deleteFallbackWhenTheFunctionIsMissing_data() {
        QTest::addColumn<bool>("withAudio");
        QTest::newRow("audio present") << true;
        QTest::newRow("audio already gone (404)") << false;
    }
    void deleteFallbackWhenTheFunctionIsMissing() {
        QFETCH(bool, withAudio);
        cloud->putDocument(recordingPath("r2"),
                           {{"fileName", {{"stringValue", "a b.wav"}}}, {"created_at", {{"stringValue", "2026"}}}});
        // Without the object the storage delete answers 404, which must not stop the rest.
        if (withAudio) cloud->putObject("orvane-local.appspot.com", "recordings/" + uid + "/a b.wav", "RIFF");
        cloud->putDocument(
            recordingPath("r2") + "/transcription/t1",
            {{"raw_transcription", {{"stringValue", "Its text."}}}, {"created_at", {{"stringValue", "2026"}}}});
        // A text without a creation time, which a query ordered by it does not find.
        cloud->putDocument(recordingPath("r2") + "/transcription/t2",
                           {{"raw_transcription", {{"stringValue", "Its text."}}}});
        // A 404 with an HTML page means that the function itself is missing. It has to be told
        // apart from the function's own "Recording not found.", which ends the delete.
        cloud->fault({{"path", cloud->functionPath("desktopDelete")},
                      {"status", 404},
                      {"times", 1},
                      {"body", "<html>Page not found</html>"},
                      {"contentType", "text/html"}});
        // The fallback needs only the identifier, for the documents, and the file name, for the
        // audio.
        Recording r;
        r.identifier = "r2";
        r.fileName = "a b.wav";
        test::await(backend->deleteRecording(r));
        QVERIFY(cloud->document(recordingPath("r2")).is_null());
        // With its texts, which a document's deletion leaves behind.
        QVERIFY(cloud->document(recordingPath("r2") + "/transcription/t1").is_null());
        QVERIFY(cloud->document(recordingPath("r2") + "/transcription/t2").is_null());
        QVERIFY(!cloud->object("orvane-local.appspot.com", "recordings/" + uid + "/a b.wav"));
        // The object's name is one segment of the address: its slashes are sent as %2F and its
        // space as %20.
        auto storage = cloud->requests("/v0/b/").at(0);
        QVERIFY(storage["target"].get<std::string>().find("/o/recordings%2F" + uid + "%2Fa%20b.wav") !=
                std::string::npos);
        // Storage requests use the scheme "Firebase", where the functions get "Bearer".
        QVERIFY(storage["headers"]["Authorization"].get<std::string>().rfind("Firebase ", 0) == 0);
    }

    void sendRecordingMailsTheAccount() {
        test::await(backend->sendRecording(std::string(64, 'w'), 2000));
        auto body = bodyOf(requests("transcribeFile").at(0));
        // The account's own address is the only recipient.
        QVERIFY(body["emailAddresses"] == Json::array({*account->email()}));
        QVERIFY(body["summary"] == 60);
        // The upload address is requested under a fixed file name.
        QVERIFY(requests("getUploadUrl").at(0)["target"].get<std::string>().find("filename=dictee-ordinateur.wav") !=
                std::string::npos);
    }

    void improveLexiconAndKleos() {
        // The fr lexicon has separators but no terms, so improving it must send nothing; nl has
        // two.
        test::await(backend->setPreference("dictionaries", Json{{"fr", ",\n,"}, {"nl", "Kleos, Orvane"}}));
        test::await(backend->improveLexicon("fr"));
        QVERIFY(requests("improveDictionaryWithGPT").empty());
        test::await(backend->improveLexicon("nl"));
        // Hides the member data for the rest of this test.
        auto data = bodyOf(requests("improveDictionaryWithGPT").at(0))["data"];
        QVERIFY(data["rawDictionary"] == Json::array({"Kleos", "Orvane"}));
        QVERIFY(data["userId"] == uid);

        QVERIFY(!test::await(backend->kleosEnabled()));
        // Switching on without a client ID is refused, and the reason reaches the caller word for
        // word.
        auto e = test::thrown<BackendException>([&] { test::await(backend->saveKleosSettings({{"enabled", true}})); });
        QCOMPARE(e.message(), std::string("The Kleos client ID is required."));
        test::await(backend->saveKleosSettings(
            {{"kleos_client_id", "demo-client"}, {"kleos_client_secret", "demo-secret"}, {"enabled", true}}));
        auto settings = test::await(backend->kleosSettings());
        QVERIFY(settings["has_client_secret"] == true);
        // The secret can be written but is not returned; has_client_secret tells only that there
        // is one.
        QVERIFY(!settings.contains("kleos_client_secret"));
        QVERIFY(test::await(backend->kleosEnabled()));
    }

    void newAccountReadiness() {
        // A second account in the same folder, not signed in by init(), so that sign-up can be
        // tested from the start.
        auto fresh = std::make_unique<Account>(Environment::named("local"), fs::path(data->path().toStdString()),
                                               std::make_shared<FakeSecretProtector>());
        // Set before the sign-up it applies to: the account's setup finishes 300 ms later.
        cloud->script("signup.setupDelayMs", 300);
        test::await(fresh->signUp("fresh" + std::to_string(userCount) + "@example.com", "secret1"));
        Backend b(*fresh);
        // One try with 10 ms gives up well before the 300 ms are over, and that is a false, not an
        // exception. Ten with 100 ms can last about a second, long enough to see the setup finish.
        QVERIFY(!test::await(b.newAccountReady(1, std::chrono::milliseconds(10))));
        QVERIFY(test::await(b.newAccountReady(10, std::chrono::milliseconds(100))));
    }
};

QTEST_GUILESS_MAIN(TestBackend)
#include "tst_backend.moc"
