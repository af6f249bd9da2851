// The Identity Toolkit calls: sign-in with a password, sign-up, password-reset mails.
// Errors have the service's shape: {"error":{"code":400,"message":"CODE[ : explanation]"}}.

#include <QDateTime>

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

// Part of a regular expression, hence the escaped dots. The router matches whole paths, so each
// route appends the name of its call.
constexpr const char* kBase = "/identitytoolkit\\.googleapis\\.com/v1/accounts:";

HttpServerResponse failure(const std::string& message) {
    return HttpServerResponse::json(
        400,
        Json{{"error",
              {{"code", 400},
               {"message", message},
               {"errors", Json::array({Json{{"message", message}, {"domain", "global"}, {"reason", "invalid"}}})}}}});
}

bool plausibleEmail(const std::string& email) {
    auto at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.find(' ') == std::string::npos;
}

// A test may queue an error code for the next call of a kind ("identity.signIn" ...).
bool scriptedFailure(StandIn& s, const std::string& key, std::shared_ptr<Responder>& r) {
    // The queued value must be a JSON string, since get throws on other types. After true the
    // answer is already sent, and the caller must return.
    if (auto code = s.control.take(key)) {
        r->send(failure(code->get<std::string>()));
        return true;
    }
    return false;
}

// Accepts a queued string or number: 60 and "60" both give "60". session() parses the text with
// std::stoll, which throws when it does not begin with a number.
std::string expiresIn(StandIn& s) {
    auto v = s.control.take("identity.expiresIn");
    return v ? (v->is_string() ? v->get<std::string>() : v->dump()) : "3600";
}

// The same seconds set the ID token's lifetime and the expiresIn field, so the two agree. They are
// taken once, before the reply is built.
Json session(StandIn& s, const User& user, bool registered) {
    auto seconds = expiresIn(s);
    return Json{{"kind", "identitytoolkit#VerifyPasswordResponse"},
                {"localId", user.uid},
                {"email", user.email},
                {"displayName", ""},
                {"idToken", s.state.issueIdToken(user.uid, std::stoll(seconds))},
                {"registered", registered},
                {"refreshToken", s.state.issueRefreshToken(user.uid)},
                {"expiresIn", seconds}};
}

// Parses without exceptions. Malformed JSON, an empty body or a non-object such as an array
// becomes an empty object, so the handlers answer with their usual error for a missing field.
Json body(const HttpServerRequest& q) {
    auto j = Json::parse(q.body, nullptr, false);
    return j.is_object() ? j : Json::object();
}

// An absent key and a value that is not a string both read as empty.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only the presence of a key is tested; its value plays no part. True means that the refusal has
// been sent.
bool keyMissing(const HttpServerRequest& q, std::shared_ptr<Responder>& r) {
    if (!q.queryItem("key").empty()) return false;
    r->send(HttpServerResponse::googleError(
        403,
        "Method doesn't allow unregistered callers (callers without established identity). "
        "Please use API Key or other form of API consumer identity to call this API.",
        "PERMISSION_DENIED"));
    return true;
}

}  // namespace

void installIdentityService(StandIn& s) {
    s.router.add("POST", std::string(kBase) + "signInWithPassword", [&s](HttpServerRequest& q, auto r) {
        // The key is tested first, so a request without one leaves a queued failure for the next
        // call.
        if (keyMissing(q, r) || scriptedFailure(s, "identity.signIn", r)) return;
        auto j = body(q);
        auto email = text(j, "email"), password = text(j, "password");
        if (email.empty() || !plausibleEmail(email)) return r->send(failure("INVALID_EMAIL"));
        if (password.empty()) return r->send(failure("MISSING_PASSWORD"));
        auto* user = s.state.userByEmail(email);
        // An unknown address and a wrong password get the same answer. The disabled state is
        // reported only after the password has matched.
        if (!user || !s.state.checkPassword(*user, password)) return r->send(failure("INVALID_LOGIN_CREDENTIALS"));
        if (user->disabled)
            return r->send(failure("USER_DISABLED : The user account has been disabled by an administrator."));
        r->send(HttpServerResponse::json(200, session(s, *user, true)));
    });

    s.router.add("POST", std::string(kBase) + "signUp", [&s](HttpServerRequest& q, auto r) {
        if (keyMissing(q, r) || scriptedFailure(s, "identity.signUp", r)) return;
        auto j = body(q);
        auto email = text(j, "email"), password = text(j, "password");
        // Must come before the shape test, which an empty address fails too and which would answer
        // INVALID_EMAIL.
        if (email.empty()) return r->send(failure("MISSING_EMAIL"));
        if (!plausibleEmail(email)) return r->send(failure("INVALID_EMAIL"));
        if (password.empty()) return r->send(failure("MISSING_PASSWORD"));
        if (password.size() < 6) return r->send(failure("WEAK_PASSWORD : Password should be at least 6 characters"));
        // The last check before addUser(), so a refused sign-up creates no account.
        if (s.state.userByEmail(email)) return r->send(failure("EMAIL_EXISTS"));
        auto& user = s.state.addUser(email, password);
        // The backend sets a new account up a little later (its user document appears).
        auto delay = s.control.take("signup.setupDelayMs").value_or(Json(1000)).get<long long>();
        // An absolute time in milliseconds since the epoch: by default one second from now. It is
        // set before changed() is called.
        user.setupAt = QDateTime::currentMSecsSinceEpoch() + delay;
        s.state.changed();
        auto answer = session(s, user, false);
        // session() fills in the kind of a password sign-in, so it is replaced here.
        answer["kind"] = "identitytoolkit#SignupNewUserResponse";
        r->send(HttpServerResponse::json(200, answer));
    });

    s.router.add("POST", std::string(kBase) + "sendOobCode", [&s](HttpServerRequest& q, auto r) {
        if (keyMissing(q, r) || scriptedFailure(s, "identity.sendOobCode", r)) return;
        auto j = body(q);
        auto email = text(j, "email");
        // Tested before the address, so another request type is refused even when the email is
        // missing too.
        if (text(j, "requestType") != "PASSWORD_RESET") return r->send(failure("INVALID_REQ_TYPE"));
        if (email.empty()) return r->send(failure("MISSING_EMAIL"));
        if (!plausibleEmail(email)) return r->send(failure("INVALID_EMAIL"));
        if (!s.state.userByEmail(email)) return r->send(failure("EMAIL_NOT_FOUND"));
        // The handler itself sends no mail; it only confirms the address.
        r->send(HttpServerResponse::json(
            200, Json{{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", email}}));
    });
}

}  // namespace orvane::localcloud
