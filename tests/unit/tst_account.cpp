/*
 * Tests Account against a local cloud: signing in and up, the session file, token refresh,
 * password reset and the mapping of server errors to exceptions. Account objects made in one test
 * share a temporary data folder and, by default, one fake keyring, so a second object sees what
 * the first one saved, as another process would. Faults and scripted answers are set on the cloud
 * before the call they are meant for. The requests it recorded then show what was really sent.
 */
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cloud/account.h"
#include "core/errors.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/test_support.h"

using namespace orvane;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class TestAccount : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<QTemporaryDir> data;
    std::shared_ptr<FakeSecretProtector> keyring;
    // Counted up to give the data rows of a test different email addresses.
    int users = 0;

    // Each call builds a new Account on the current data folder, which is how the tests reopen a
    // saved session. Pass another environment or protector to reopen it under conditions that do
    // not match.
    std::unique_ptr<Account> account(const std::string& env = "local", std::shared_ptr<SecretProtector> p = nullptr) {
        return std::make_unique<Account>(Environment::named(env), fs::path(data->path().toStdString()),
                                         p ? p : keyring);
    }
    fs::path sessionFile() const { return fs::path(data->path().toStdString()) / "session.json"; }
    // Counts the token refreshes, which go to a different host from the sign-in requests.
    int tokenRequests() { return static_cast<int>(cloud->requests("/securetoken.googleapis.com").size()); }

private slots:
    void initTestCase() { cloud = std::make_unique<test::LocalCloud>(); }
    // Qt Test calls this before each test function and again before each data row, so none of them
    // finds a session file or keyring left by another. The cloud itself is started once, in
    // initTestCase(), and is merely reset here.
    void init() {
        cloud->reset();
        data = std::make_unique<QTemporaryDir>();
        keyring = std::make_shared<FakeSecretProtector>("alice");
    }

    void signInWritesAProtectedSession() {
        auto uid = cloud->createUser("ann@example.com", " pass word ");
        auto a = account();
        // Spaces and tabs around the email are to be dropped, while those in the password belong
        // to it and must be sent unchanged, as the request body below confirms.
        test::await(a->signIn("  ann@example.com \t", " pass word "));
        QVERIFY(a->signedIn());
        QCOMPARE(a->uid().value(), uid);

        auto sent = cloud->requests("/identitytoolkit.googleapis.com").at(0);
        auto body = Json::parse(sent["body"].get<std::string>());
        // ordered_json keeps insertion order, so comparing the dumps checks the order of the
        // fields as well as their values.
        QCOMPARE(body.dump(),
                 Json({{"email", "ann@example.com"}, {"password", " pass word "}, {"returnSecureToken", true}}).dump());

        auto text = test::readBytes(sessionFile());
        auto session = Json::parse(text);
        QCOMPARE(text, session.dump());  // compact
        // Collected in file order, so the comparison fixes the order of the four fields and rules
        // out additional ones.
        std::vector<std::string> keys;
        for (auto& [k, v] : session.items()) keys.push_back(k);
        QCOMPARE(keys, (std::vector<std::string>{"environment", "email", "uid", "refresh_token"}));
        QVERIFY(session["environment"] == "local");
        QVERIFY(text.find("rt.") == std::string::npos);  // the refresh token never in the clear
        // Owner read and write is mode 0600: group and others get no access to the session.
        QCOMPARE(fs::status(sessionFile()).permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write);

        auto again = account();  // another process
        QVERIFY(again->signedIn());
        QCOMPARE(again->email().value(), std::string("ann@example.com"));
        QVERIFY(!again->changedElsewhere());
        // The second object has already loaded the session, so deleting the file through the first
        // must show up there as a change made elsewhere.
        a->signOut();
        QVERIFY(!fs::exists(sessionFile()));
        QVERIFY(again->changedElsewhere());
    }

    void unreadableSessionsLeaveTheAccountSignedOut_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("other environment") << "env";
        QTest::newRow("other user") << "user";
        QTest::newRow("keyring locked") << "locked";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("bad base64") << "base64";
    }
    // Saves a valid session, then opens it in a way that must fail. In the first three cases the
    // file is intact and the reader does not fit it; in the last two the file itself is damaged.
    // The reader must be signed out without deleting or rewriting the file, since it may still be
    // good for its rightful user.
    void unreadableSessionsLeaveTheAccountSignedOut() {
        QFETCH(QString, case_);
        auto email = "bob" + std::to_string(++users) + "@example.com";
        cloud->createUser(email, "secret1");
        // The temporary Account lives until the end of the full expression, and so until await()
        // has returned and the session is saved.
        test::await(account()->signIn(email, "secret1"));
        auto before = test::readBytes(sessionFile());
        std::unique_ptr<Account> reader;
        if (case_ == "env") {
            reader = account("test");
        } else if (case_ == "user") {
            reader = account("local", std::make_shared<FakeSecretProtector>("mallory"));
        } else if (case_ == "locked") {
            auto locked = std::make_shared<FakeSecretProtector>("alice");
            locked->available = false;
            reader = account("local", locked);
        } else {
            // Truncation leaves half of the JSON text. For the other case, "refresh_token" has 13
            // characters and the quote, colon and quote after it 3 more, so an offset of 16 hits
            // the first character of the value; "*" is not in the base64 alphabet. The position
            // found in the old text holds for the new dump because the file is compact.
            auto s = case_ == "truncated"
                         ? before.substr(0, before.size() / 2)
                         : Json::parse(before).dump().replace(before.find("refresh_token") + 16, 1, "*");
            std::ofstream(sessionFile(), std::ios::binary | std::ios::trunc) << s;
            // From here on the damaged text is the reference, so the check below still means that
            // the reader left the file alone.
            before = s;
            reader = account();
        }
        QVERIFY(!reader->signedIn());
        QCOMPARE(test::readBytes(sessionFile()), before);  // the file stays
        QVERIFY_THROWS_EXCEPTION(AccountException, test::await(reader->idToken()));
    }

    // The two lifetimes lie on either side of a margin of about 300 s: a token with 299 s left is
    // refreshed before use, one with 301 s left is given out as it is.
    void expiryMarginAndOneSharedRefresh_data() {
        QTest::addColumn<QString>("expiresIn");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("299 s: refreshed once for two callers") << "299" << 1;
        QTest::newRow("301 s: reused") << "301" << 0;
    }
    void expiryMarginAndOneSharedRefresh() {
        QFETCH(QString, expiresIn);
        QFETCH(int, refreshes);
        auto email = "cy" + std::to_string(++users) + "@example.com";
        cloud->createUser(email, "secret1");
        // Scripted before signing in, because the lifetime arrives with the sign-in answer.
        cloud->script("identity.expiresIn", expiresIn.toStdString());
        auto a = account();
        test::await(a->signIn(email, "secret1"));
        // Both tokens are requested before either is awaited, so the second call meets the refresh
        // started by the first. Equal tokens and a single request show that it joined in instead
        // of starting its own.
        auto first = a->idToken();
        auto second = a->idToken();
        auto t1 = test::await(first), t2 = test::await(second);
        QCOMPARE(t1, t2);
        QCOMPARE(tokenRequests(), refreshes);
        if (refreshes) {
            auto form = cloud->requests("/securetoken.googleapis.com").at(0);
            QVERIFY(form["headers"]["Content-Type"] == "application/x-www-form-urlencoded");
            // rfind() with position 0 can match at the start only, so this tests for a prefix.
            QVERIFY(form["body"].get<std::string>().rfind("grant_type=refresh_token&refresh_token=rt.", 0) == 0);
        }
    }

    // A lifetime no token has (negative, or so long that the expiry time would overflow)
    // makes the answer malformed: nothing is signed in or saved.
    void impossibleTokenLifetimes_data() {
        QTest::addColumn<QString>("expiresIn");
        QTest::newRow("negative") << "-1";
        // The largest signed 64-bit number: it can be parsed, but adding it to the current time
        // would overflow.
        QTest::newRow("beyond the clock") << "9223372036854775807";
    }
    void impossibleTokenLifetimes() {
        QFETCH(QString, expiresIn);
        auto email = "dy" + std::to_string(++users) + "@example.com";
        cloud->createUser(email, "secret1");
        cloud->script("identity.expiresIn", expiresIn.toStdString());
        auto a = account();
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(a->signIn(email, "secret1")));
        QVERIFY(!a->signedIn());
        QVERIFY(!fs::exists(sessionFile()));
    }

    // The session file cannot be replaced (here a folder stands in its way, as a full disk
    // refuses it): the refreshed token is still given and the session goes on in memory.
    void refreshWithoutRoomForTheSession() {
        auto email = "ez" + std::to_string(++users) + "@example.com";
        cloud->createUser(email, "secret1");
        // With 10 s the token is already within the refresh margin at sign-in, so the next
        // idToken() has to ask the server.
        cloud->script("identity.expiresIn", "10");
        auto a = account();
        test::await(a->signIn(email, "secret1"));
        fs::remove(sessionFile());
        // A folder with the file's name makes the replacement fail whatever rights the test runs
        // with, root included.
        fs::create_directory(sessionFile());
        const auto token = test::await(a->idToken());
        QVERIFY(!token.empty());
        QCOMPARE(tokenRequests(), 1);
        QVERIFY(a->signedIn());
        // Getting the same token again shows that the refreshed one was kept in memory although it
        // could not be saved.
        QCOMPARE(test::await(a->idToken()), token);
    }

    // Contrasts two refusals of a refresh. A 503 may pass, so the call fails but the session and
    // its file remain; a 400 means the refresh token is no longer accepted, so both are dropped
    // and later calls report signedOut. Each fault is set for one request, which keeps the two
    // cases apart.
    void refreshRefusals() {
        cloud->createUser("di@example.com", "secret1");
        cloud->script("identity.expiresIn", "10");
        auto a = account();
        test::await(a->signIn("di@example.com", "secret1"));
        // A refusal other than 400 keeps the session.
        cloud->fault({{"path", "/securetoken.googleapis.com"},
                      {"status", 503},
                      {"times", 1},
                      {"body", R"({"error":{"code":503,"message":"UNAVAILABLE : try later"}})"}});
        auto e = test::thrown<AccountException>([&] { test::await(a->idToken()); });
        QCOMPARE(e.kind(), AccountError::sessionExpired);
        // The code is the part of the server's message before " : "; the explanation after it is
        // left out.
        QCOMPARE(e.code().value(), std::string("UNAVAILABLE"));
        QVERIFY(a->signedIn());
        QVERIFY(fs::exists(sessionFile()));
        // 400 signs out.
        cloud->fault({{"path", "/securetoken.googleapis.com"},
                      {"status", 400},
                      {"times", 1},
                      {"body", R"({"error":{"code":400,"message":"TOKEN_EXPIRED"}})"}});
        e = test::thrown<AccountException>([&] { test::await(a->idToken()); });
        QCOMPARE(e.code().value(), std::string("TOKEN_EXPIRED"));
        QVERIFY(!a->signedIn());
        QVERIFY(!fs::exists(sessionFile()));
        QCOMPARE(test::thrown<AccountException>([&] { test::await(a->idToken()); }).kind(), AccountError::signedOut);
    }

    void errorTables_data() {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        // Wraps a server message in the error JSON the service sends; the columns after it are the
        // expected kind and the code without its explanation.
        auto row = [](const char* name, bool up, const char* message, AccountError k, const char* code) {
            QTest::newRow(name) << up
                                << QString::fromStdString(Json{{"error", {{"code", 400}, {"message", message}}}}.dump())
                                << int(k) << code;
        };
        row("wrong credentials", false, "INVALID_LOGIN_CREDENTIALS", AccountError::wrongCredentials,
            "INVALID_LOGIN_CREDENTIALS");
        row("disabled, with explanation", false, "USER_DISABLED : The user account has been disabled.",
            AccountError::disabled, "USER_DISABLED");
        row("too many", false, "TOO_MANY_ATTEMPTS_TRY_LATER : Access disabled", AccountError::tooManyAttempts,
            "TOO_MANY_ATTEMPTS_TRY_LATER");
        // A code without a kind of its own becomes refused when signing in and notCreated when
        // signing up, as the "not created" row shows.
        row("other refusal", false, "OPERATION_NOT_ALLOWED", AccountError::refused, "OPERATION_NOT_ALLOWED");
        row("email in use", true, "EMAIL_EXISTS", AccountError::emailInUse, "EMAIL_EXISTS");
        row("weak", true, "WEAK_PASSWORD : Password should be at least 6 characters", AccountError::weakPassword,
            "WEAK_PASSWORD");
        row("not created", true, "ADMIN_ONLY_OPERATION", AccountError::notCreated, "ADMIN_ONLY_OPERATION");
        // These rows write their body by hand because row() would always add a message. With none
        // to read, the code is expected to be UNKNOWN and the kind is the general one for the
        // operation.
        QTest::newRow("error without message")
            << false << R"({"error":{"code":400}})" << int(AccountError::refused) << "UNKNOWN";
        QTest::newRow("no error object") << true << "{}" << int(AccountError::notCreated) << "UNKNOWN";
    }
    void errorTables() {
        QFETCH(bool, signUp);
        QFETCH(QString, body);
        QFETCH(int, kind);
        QFETCH(QString, code);
        cloud->fault({{"path", "/identitytoolkit.googleapis.com"}, {"status", 400}, {"body", body.toStdString()}});
        auto a = account();
        auto e = test::thrown<AccountException>([&] {
            test::await(signUp ? a->signUp("x@example.com", "secret1") : a->signIn("x@example.com", "secret1"));
        });
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(QString::fromStdString(e.code().value()), code);
        // The text of the exception combines the kind's name with the server's code, so both
        // appear wherever it is logged.
        QCOMPARE(QString(e.what()), "AccountException: " + QString(accountErrorName(e.kind())) + " (" + code + ")");
        QVERIFY(!a->signedIn());
    }

    void signUpAgainstTheStandIn() {
        auto a = account();
        test::await(a->signUp("new@example.com", "secret1"));
        QVERIFY(a->signedIn());
        auto e = test::thrown<AccountException>([&] { test::await(account()->signUp("new@example.com", "secret1")); });
        QCOMPARE(e.kind(), AccountError::emailInUse);
    }

    void passwordReset() {
        cloud->createUser("eve@example.com", "secret1");
        auto a = account();
        test::await(a->sendPasswordReset(" eve@example.com "));
        // An unknown address must succeed like a known one, so that the result does not reveal
        // whether an account exists.
        test::await(a->sendPasswordReset("nobody@example.com"));  // same outcome without an account
        QCOMPARE(test::thrown<AccountException>([&] { test::await(a->sendPasswordReset("not-an-address")); }).kind(),
                 AccountError::emailMissing);
    }

    void networkFailureIsOffline() {
        cloud->fault({{"path", "/identitytoolkit.googleapis.com"}, {"drop", true}, {"times", 1}});
        auto a = account();
        auto e = test::thrown<AccountException>([&] { test::await(a->signIn("x@example.com", "secret1")); });
        QCOMPARE(e.kind(), AccountError::offline);
        // No answer came back, so there is no server code to report.
        QVERIFY(!e.code());
        // An answer that is not JSON is not an account refusal.
        cloud->fault({{"path", "/identitytoolkit.googleapis.com"},
                      {"status", 502},
                      {"times", 1},
                      {"body", "<html>Bad gateway</html>"},
                      {"contentType", "text/html"}});
        // Here a server did answer, so this is neither offline nor an AccountException: a body
        // that cannot be parsed is reported as a format error.
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(a->signIn("x@example.com", "secret1")));
    }

    void unknownEnvironment() {
        try {
            Environment::named("staging");
            QFAIL("no error");
        } catch (const FormatError& e) {
            // The message is compared word for word, in French, and must name both the field and
            // the rejected value.
            QCOMPARE(QString(e.what()), QString("valeur inconnue pour \"environment\" : staging"));
        }
    }
};

// Supplies a main() with a QCoreApplication, so the test needs no display but still has the event
// loop that await() runs. The moc output has to be included because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
