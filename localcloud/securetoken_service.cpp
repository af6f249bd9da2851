// The Secure Token call: a refresh token for a new ID token.

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

// The HTTP status is repeated as the code inside the body.
HttpServerResponse failure(int status, const std::string& message, const std::string& statusName) {
    return HttpServerResponse::json(status,
                                    Json{{"error", {{"code", status}, {"message", message}, {"status", statusName}}}});
}

}  // namespace

void installSecureTokenService(StandIn& s) {
    s.router.add("POST", "/securetoken\\.googleapis\\.com/v1/token", [&s](HttpServerRequest& q, auto r) {
        if (auto code = s.control.take("securetoken.error")) {
            auto c = code->get<std::string>();
            // Tests whether the queued text starts with "5": "503" is answered with status 503 and
            // UNAVAILABLE, "TOKEN_EXPIRED" with 400 and INVALID_ARGUMENT. The text itself becomes
            // the message.
            int status = c.rfind("5", 0) == 0 ? 503 : 400;
            return r->send(failure(status, c, status == 400 ? "INVALID_ARGUMENT" : "UNAVAILABLE"));
        }
        // The form body: grant_type=refresh_token&refresh_token=...
        HttpServerRequest form;
        // A form body has the syntax of a query, so an empty request borrows the query parser.
        // This also decodes the values: "a%2Bb" becomes "a+b".
        form.query = q.body;
        if (form.queryItem("grant_type") != "refresh_token")
            return r->send(failure(400, "INVALID_GRANT_TYPE", "INVALID_ARGUMENT"));
        auto refresh = form.queryItem("refresh_token");
        if (refresh.empty()) return r->send(failure(400, "MISSING_REFRESH_TOKEN", "INVALID_ARGUMENT"));
        auto uid = s.state.uidForRefreshToken(refresh);
        if (!uid) return r->send(failure(400, "INVALID_REFRESH_TOKEN", "INVALID_ARGUMENT"));
        // A token can name a uid that has no user, hence the second lookup. The disabled state is
        // checked at each refresh, not just at sign-in.
        auto* user = s.state.userByUid(*uid);
        if (!user) return r->send(failure(400, "USER_NOT_FOUND", "INVALID_ARGUMENT"));
        if (user->disabled) return r->send(failure(400, "USER_DISABLED", "INVALID_ARGUMENT"));
        auto v = s.control.take("securetoken.expiresIn");
        // A number such as 120 becomes "120"; the same text sets the new token's lifetime and
        // expires_in.
        std::string seconds = v ? (v->is_string() ? v->get<std::string>() : v->dump()) : "3600";
        // The caller gets back the refresh token it sent; only the ID token is new.
        r->send(HttpServerResponse::json(200, Json{{"expires_in", seconds},
                                                   {"token_type", "Bearer"},
                                                   {"refresh_token", refresh},
                                                   {"id_token", s.state.issueIdToken(*uid, std::stoll(seconds))},
                                                   {"user_id", *uid},
                                                   {"project_id", "0"}}));
    });
}

}  // namespace orvane::localcloud
