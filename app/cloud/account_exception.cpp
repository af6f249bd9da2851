/*
 * Turns an error kind and an optional service code into the exception's text, which is built once,
 * at construction.
 */
#include "cloud/account_exception.h"

namespace orvane {

const char* accountErrorName(AccountError e) {
    // There is no default label, so compilers can warn when a new enumerator has no name here.
    switch (e) {
    case AccountError::wrongCredentials: return "wrongCredentials";
    case AccountError::disabled: return "disabled";
    case AccountError::tooManyAttempts: return "tooManyAttempts";
    case AccountError::refused: return "refused";
    case AccountError::emailMissing: return "emailMissing";
    case AccountError::emailNotSent: return "emailNotSent";
    case AccountError::signedOut: return "signedOut";
    case AccountError::sessionExpired: return "sessionExpired";
    case AccountError::offline: return "offline";
    case AccountError::emailInUse: return "emailInUse";
    case AccountError::invalidEmail: return "invalidEmail";
    case AccountError::weakPassword: return "weakPassword";
    case AccountError::notCreated: return "notCreated";
    case AccountError::notConfigured: return "notConfigured";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

namespace {
// For example, emailInUse with EMAIL_EXISTS gives "AccountException: emailInUse (EMAIL_EXISTS)".
std::string textForm(AccountError kind, const std::optional<std::string>& code) {
    std::string s = std::string("AccountException: ") + accountErrorName(kind);
    if (code) s += " (" + *code + ")";
    return s;
}
}  // namespace

// The base class is initialised first, so textForm reads the code before it is moved into the
// member.
AccountException::AccountException(AccountError kind, std::optional<std::string> code)
    : Error(textForm(kind, code)), m_kind(kind), m_code(std::move(code)) {}

}  // namespace orvane
