#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace orvane {

// Raised when bytes cannot be protected or unprotected. The message names the cause and
// never carries the bytes themselves.
class SecretProtectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Protects a secret for the current user of the machine: the protected form can be kept in
// an ordinary file, and only the same user (on Windows: DPAPI; on Linux: the user's login
// keyring through the Secret Service) can turn it back into the secret.
class SecretProtector {
public:
    virtual ~SecretProtector() = default;

    // The protected form of `secret`. Fails with SecretProtectionError.
    virtual std::string protect(const std::string& secret) = 0;
    // The secret behind `protectedBytes`. Fails with SecretProtectionError (another user,
    // a locked or missing keyring, damaged bytes).
    virtual std::string unprotect(const std::string& protectedBytes) = 0;
};

// The implementation of the platform being built.
std::unique_ptr<SecretProtector> makeSecretProtector();

}  // namespace orvane
