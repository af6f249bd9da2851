#pragma once

#include <optional>
#include <string>

#include "core/errors.h"

namespace orvane {

enum class AccountError {
    wrongCredentials,
    disabled,
    tooManyAttempts,
    refused,
    emailMissing,
    emailNotSent,
    signedOut,
    sessionExpired,
    offline,
    emailInUse,
    invalidEmail,
    weakPassword,
    notCreated,
    // This build has no Web API key for its environment: no request can be made.
    notConfigured,
};

const char* accountErrorName(AccountError e);

// A failure of the account service: one kind and, where the service gave one, its code.
// Text form: "AccountException: <kind>" followed by " (<code>)" when a code is present.
class AccountException : public Error {
public:
    explicit AccountException(AccountError kind, std::optional<std::string> code = std::nullopt);
    AccountError kind() const { return m_kind; }
    const std::optional<std::string>& code() const { return m_code; }

private:
    AccountError m_kind;
    std::optional<std::string> m_code;
};

}  // namespace orvane
