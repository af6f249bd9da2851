/*
 * Sign-in and sign-up share one path: _signInOrUp posts the credentials through _postJson and
 * _post, and _open takes the answer into the members and has _save write it to disk. Later,
 * idToken hands out the cached token or runs _refresh, which replaces the tokens and saves again.
 * reload is the way back from disk to memory and accepts only what _save could have written for
 * the same environment. The coroutines take a lifetime token before their first wait and check it
 * before touching members afterwards, because the account may be destroyed meanwhile.
 */
#include "cloud/account.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <fstream>
#include <system_error>

#include "cloud/json_fields.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/read_file.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// An ID token counts as expired this long before its real end, so that a caller still has time to
// use it. With a lifetime of 3600 seconds it is handed out for 3300.
constexpr std::chrono::seconds kExpiryMargin{300};

std::string trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// Decodes only to learn whether an error occurs; the text is thrown away. Stateless makes a
// sequence cut off at the end count as an error instead of being held back for a next chunk.
bool isUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// A JSON null gives an empty optional, but a missing key throws from at(), so _save has to write
// both keys even when there is no value.
std::optional<std::string> stringOrNull(const Json& object, const char* key) {
    const auto& v = object.at(key);
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) throw FormatError(std::string("\"") + key + "\" is not a string");
    return v.get<std::string>();
}

// An unknown address and a wrong password give the same kind, so the caller cannot tell them
// apart. Codes not listed here become refused.
AccountError signInError(const std::string& code) {
    if (code == "INVALID_LOGIN_CREDENTIALS" || code == "EMAIL_NOT_FOUND" || code == "INVALID_PASSWORD" ||
        code == "INVALID_EMAIL" || code == "MISSING_PASSWORD")
        return AccountError::wrongCredentials;
    if (code == "USER_DISABLED") return AccountError::disabled;
    if (code == "TOO_MANY_ATTEMPTS_TRY_LATER") return AccountError::tooManyAttempts;
    return AccountError::refused;
}

// INVALID_EMAIL is its own kind here, whereas signInError counts it among the wrong credentials.
AccountError signUpError(const std::string& code) {
    if (code == "EMAIL_EXISTS") return AccountError::emailInUse;
    if (code == "INVALID_EMAIL" || code == "MISSING_EMAIL") return AccountError::invalidEmail;
    if (code == "WEAK_PASSWORD" || code == "MISSING_PASSWORD") return AccountError::weakPassword;
    if (code == "TOO_MANY_ATTEMPTS_TRY_LATER") return AccountError::tooManyAttempts;
    return AccountError::notCreated;
}

// Thrown after a wait when the lifetime token has expired; from then on no member may be touched.
IoError abandoned() { return IoError(IoError::Kind::aborted, "the account was closed"); }

}  // namespace

Account::Account(Environment environment, fs::path dataFolder, std::shared_ptr<SecretProtector> protector)
    : m_environment(std::move(environment)),
      m_sessionFile(std::move(dataFolder) / "session.json"),
      m_protector(std::move(protector)),
      m_http(std::make_unique<HttpClient>()),
      m_idTokenExpiry() {
    // Runs in the constructor body because it needs the file path, the environment and the
    // protector already in place.
    reload();
}

Account::~Account() = default;

// Clears the members first, so that each early return below leaves the account signed out rather
// than holding the previous session.
void Account::reload() {
    m_email.reset();
    m_uid.reset();
    m_refreshToken.reset();
    m_idToken.reset();
    try {
        auto text = readFileIfExists(m_sessionFile);
        if (!text) return;
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and so leaves by the next line.
        auto session = Json::parse(*text, nullptr, false);
        if (!session.is_object()) return;
        auto env = session.find("environment");
        // A session saved for another environment is ignored, since its token means nothing to
        // this one's endpoints.
        if (env == session.end() || !env->is_string() || env->get<std::string>() != m_environment.name()) return;
        const auto& encoded = session.at("refresh_token");
        if (!encoded.is_string()) return;
        // Strict decoding: the default would skip invalid characters and pass altered bytes on to
        // unprotect.
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(encoded.get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return;
        if (!m_protector) return;
        auto token = m_protector->unprotect(decoded.decoded.toStdString());
        if (token.empty() || !isUtf8(token)) return;
        m_refreshToken = std::move(token);
        m_email = stringOrNull(session, "email");
        m_uid = stringOrNull(session, "uid");
    } catch (...) {
        // Whatever cannot be read ends the reading; the account stays as far as it got.
    }
}

Future<std::pair<int, Json>> Account::_post(std::string address, HttpHeaders headers, std::string body) {
    // Without the key every answer would be a refusal that names nothing the user can act on.
    if (m_environment.apiKey().empty()) throw AccountException(AccountError::notConfigured);
    // Taken before the wait, while the account certainly exists.
    auto alive = m_lifetime.token();
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(address);
    request.headers = std::move(headers);
    request.body = std::move(body);
    HttpResponse response;
    try {
        // An IoError becomes offline, but an HTTP error status is no exception here: it goes back
        // in the pair, and the caller judges it.
        response = co_await m_http->send(std::move(request));
    } catch (const IoError&) {
        throw AccountException(AccountError::offline);
    }
    if (!alive) throw abandoned();
    co_return std::pair<int, Json>(response.status, parseObject(response.body, "the authentication answer"));
}

// Not a coroutine: the address is copied and the body serialised before it returns, so neither
// reference has to outlive the call.
Future<std::pair<int, Json>> Account::_postJson(const std::string& address, const Json& body) {
    return _post(address, {{"Content-Type", "application/json; charset=utf-8"}}, body.dump());
}

// Cuts at the first space or colon, because the service may append an explanation: "WEAK_PASSWORD
// : too short" gives "WEAK_PASSWORD". Without either character the whole message is the code.
std::string Account::errorCode(const Json& body) {
    std::string message = "UNKNOWN";
    if (body.is_object()) {
        auto error = body.find("error");
        if (error != body.end() && error->is_object()) {
            auto m = error->find("message");
            if (m != error->end() && m->is_string()) message = m->get<std::string>();
        }
    }
    auto end = message.find_first_of(" :");
    return message.substr(0, end);
}

Future<void> Account::signIn(std::string email, std::string password) {
    return _signInOrUp("/v1/accounts:signInWithPassword?key=", std::move(email), std::move(password), false);
}

Future<void> Account::signUp(std::string email, std::string password) {
    return _signInOrUp("/v1/accounts:signUp?key=", std::move(email), std::move(password), true);
}

// `path` refers to a temporary made by signIn or signUp, so it may be read only before the first
// suspension.
Future<void> Account::_signInOrUp(const std::string& path, std::string email, std::string password, bool signingUp) {
    auto alive = m_lifetime.token();
    // Only the address is trimmed; spaces in a password may be part of it.
    Json body = {{"email", trimmed(email)}, {"password", password}, {"returnSecureToken", true}};
    auto result =
        co_await _postJson(m_environment.identityEndpoint() + path + encodeComponent(m_environment.apiKey()), body);
    const int status = result.first;
    const Json& answer = result.second;
    if (!alive) throw abandoned();
    if (status == 200) {
        _open(answer);
        co_return;
    }
    auto code = errorCode(answer);
    throw AccountException(signingUp ? signUpError(code) : signInError(code), code);
}

// Reads every field into a local before changing a member, so an answer with a missing field
// throws and leaves the previous session as it was.
void Account::_open(const Json& response) {
    auto email = requireString(response, "email");
    auto uid = requireString(response, "localId");
    auto refreshToken = requireString(response, "refreshToken");
    auto idToken = requireString(response, "idToken");
    auto expiresIn = requireSeconds(response, "expiresIn");
    m_email = std::move(email);
    m_uid = std::move(uid);
    m_refreshToken = std::move(refreshToken);
    m_idToken = std::move(idToken);
    // Counted from the arrival of the answer on a steady clock, so changing the system time does
    // not move the expiry.
    m_idTokenExpiry = Clock::now() + std::chrono::seconds(expiresIn);
    _save();
}

Future<void> Account::sendPasswordReset(std::string email) {
    auto alive = m_lifetime.token();
    Json body = {{"requestType", "PASSWORD_RESET"}, {"email", trimmed(email)}};
    auto result = co_await _postJson(
        m_environment.identityEndpoint() + "/v1/accounts:sendOobCode?key=" + encodeComponent(m_environment.apiKey()),
        body);
    const int status = result.first;
    const Json& answer = result.second;
    if (!alive) throw abandoned();
    if (status == 200) co_return;
    auto code = errorCode(answer);
    // An address without an account gets the same answer as one with: nothing tells them apart.
    if (code == "EMAIL_NOT_FOUND") co_return;
    if (code == "INVALID_EMAIL" || code == "MISSING_EMAIL") throw AccountException(AccountError::emailMissing, code);
    throw AccountException(AccountError::emailNotSent, code);
}

// Not a coroutine, so that concurrent callers can be given the very future that is already
// running.
Future<std::string> Account::idToken() {
    if (!m_refreshToken)
        return Future<std::string>::failed(std::make_exception_ptr(AccountException(AccountError::signedOut)));
    if (m_idToken && Clock::now() < m_idTokenExpiry - kExpiryMargin) return Future<std::string>::ready(*m_idToken);
    if (m_refreshInFlight) return *m_refreshInFlight;
    auto refresh = _refresh();
    // A refresh that is already finished has nothing left to share and is not remembered.
    if (refresh.isReady()) return refresh;
    // Stored before the callback is attached: were the callback to run at once, the opposite order
    // would leave a finished future here for good.
    m_refreshInFlight = refresh;
    auto alive = m_lifetime.token();
    refresh.then([this, alive] {
        if (alive) m_refreshInFlight.reset();
    });
    return refresh;
}

Future<std::string> Account::_refresh() {
    auto alive = m_lifetime.token();
    // The caller must have checked that a refresh token exists. The copy identifies the session
    // this request belongs to, since the member can change during the wait.
    const auto used = *m_refreshToken;
    HttpHeaders headers;
    headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    auto result =
        co_await _post(m_environment.tokenEndpoint() + "/v1/token?key=" + encodeComponent(m_environment.apiKey()),
                       std::move(headers), "grant_type=refresh_token&refresh_token=" + encodeComponent(used));
    const int status = result.first;
    const Json& answer = result.second;
    if (!alive) throw abandoned();
    // A sign-out or another sign-in while the refresh ran: its answer belongs to a session
    // that is gone and must not come back.
    const bool sameSession = m_refreshToken && *m_refreshToken == used;
    // All three fields are read before any member changes, so an incomplete answer throws with the
    // old tokens still in place.
    if (status == 200) {
        auto refreshToken = requireString(answer, "refresh_token");
        auto expiresIn = requireSeconds(answer, "expires_in");
        auto idToken = requireString(answer, "id_token");
        if (sameSession) {
            m_refreshToken = std::move(refreshToken);
            m_idTokenExpiry = Clock::now() + std::chrono::seconds(expiresIn);
            try {
                _save();
            } catch (const fs::filesystem_error&) {
                // A full disk: the session goes on in memory, the file keeps the one before
                // (still valid), and the next refresh writes it again.
            }
            m_idToken = idToken;
        }
        co_return idToken;
    }
    auto code = errorCode(answer);
    // A 400 ends the session and deletes its file, unless another session has taken its place.
    // Other statuses, such as 503, keep the refresh token for a later attempt, although the
    // exception has the same kind.
    if (status == 400 && sameSession) signOut();
    throw AccountException(AccountError::sessionExpired, code);
}

// Directory, protector and encryption come before the file is touched, so a failure in any of them
// leaves the previous session.json intact.
void Account::_save() {
    fs::create_directories(m_sessionFile.parent_path());
    if (!m_protector) throw SecretProtectionError("no secret protection on this system");
    auto protectedToken = m_protector->protect(m_refreshToken.value_or(""));
    Json session;
    session["environment"] = m_environment.name();
    session["email"] = m_email ? Json(*m_email) : Json(nullptr);
    session["uid"] = m_uid ? Json(*m_uid) : Json(nullptr);
    // The protected token is arbitrary bytes, which a JSON string cannot hold; reload reverses the
    // Base64 step.
    session["refresh_token"] =
        QByteArray::fromStdString(protectedToken).toBase64(QByteArray::Base64Encoding).toStdString();
    // Readable by its owner only, from its first byte on: a new file is created empty with
    // those rights, and the atomic replacement keeps them.
    if (!fs::exists(m_sessionFile)) {
        std::ofstream(m_sessionFile, std::ios::binary).close();
        fs::permissions(m_sessionFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    writeFileAtomically(m_sessionFile, session.dump());
    std::error_code ignored;
    // Also narrows the rights of a file that existed before. An error is ignored because the
    // session has already been written.
    fs::permissions(m_sessionFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ignored);
}

// The memory is cleared even if the file cannot be removed. A refresh still running then finds its
// token gone and stores nothing.
void Account::signOut() {
    m_email.reset();
    m_uid.reset();
    m_refreshToken.reset();
    m_idToken.reset();
    std::error_code ignored;
    fs::remove(m_sessionFile, ignored);
}

// Compares user ids only and decrypts nothing. A missing or unreadable file, or one of another
// environment, counts as no user: that is a change for a signed-in account, but none for a
// signed-out one. A new token for the same user is no change either.
bool Account::changedElsewhere() const {
    std::optional<std::string> uid;
    try {
        auto text = readFileIfExists(m_sessionFile);
        if (text) {
            auto session = Json::parse(*text, nullptr, false);
            if (session.is_object() && session.value("environment", Json()) == Json(m_environment.name())) {
                auto v = session.value("uid", Json());
                if (v.is_string()) uid = v.get<std::string>();
            }
        }
    } catch (...) {
    }
    return uid != m_uid;
}

void Account::resetConnections() { m_http->reset(); }

}  // namespace orvane
