#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "cloud/account_exception.h"
#include "cloud/environment.h"
#include "core/future.h"
#include "net/http_client.h"
#include "platform/secret_protector.h"

namespace orvane {

// The signed-in user of one environment. Signs in against the authentication service,
// keeps the long-lived refresh token in session.json (protected for the current user) and
// hands out short-lived ID tokens, refreshing them with one shared request.
//
// Both processes hold their own Account over the same session.json, which is always
// replaced whole.
class Account {
public:
    using Clock = std::chrono::steady_clock;

    // `dataFolder` holds session.json. Reads the session at once (reload()).
    Account(Environment environment, std::filesystem::path dataFolder,
            std::shared_ptr<SecretProtector> protector = makeSecretProtector());
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    const Environment& environment() const { return m_environment; }
    const std::optional<std::string>& email() const { return m_email; }
    const std::optional<std::string>& uid() const { return m_uid; }
    bool signedIn() const { return m_refreshToken.has_value(); }
    const std::filesystem::path& sessionFile() const { return m_sessionFile; }

    // Re-reads session.json. Never fails: anything unreadable leaves the account signed out.
    void reload();

    // Fail with AccountException; on success the session is written.
    Future<void> signIn(std::string email, std::string password);
    Future<void> signUp(std::string email, std::string password);
    Future<void> sendPasswordReset(std::string email);

    // A valid ID token, refreshed when it expires within 300 seconds. Concurrent callers
    // share one refresh.
    Future<std::string> idToken();

    // Forgets the session and deletes session.json.
    void signOut();

    // Whether session.json now names another user (or none) than this account holds.
    bool changedElsewhere() const;

    // Abandons every request in flight and starts a fresh connection pool.
    void resetConnections();

    // The server code of an error answer: the first word of error.message, "UNKNOWN"
    // without one.
    static std::string errorCode(const nlohmann::ordered_json& body);

private:
    Future<std::pair<int, nlohmann::ordered_json>> _post(std::string address, HttpHeaders headers, std::string body);
    Future<std::pair<int, nlohmann::ordered_json>> _postJson(const std::string& address,
                                                             const nlohmann::ordered_json& body);
    Future<void> _signInOrUp(const std::string& path, std::string email, std::string password, bool signingUp);
    Future<std::string> _refresh();
    void _open(const nlohmann::ordered_json& response);
    void _save();

    Environment m_environment;
    std::filesystem::path m_sessionFile;
    std::shared_ptr<SecretProtector> m_protector;
    std::unique_ptr<HttpClient> m_http;
    std::optional<std::string> m_email;
    std::optional<std::string> m_uid;
    std::optional<std::string> m_refreshToken;
    std::optional<std::string> m_idToken;
    Clock::time_point m_idTokenExpiry;
    std::optional<Future<std::string>> m_refreshInFlight;
    Lifetime m_lifetime;  // last: dies first, so coroutines still waiting see it gone
};

}  // namespace orvane
