#pragma once

#include <optional>
#include <string>

#include "platform/secret_protector.h"

namespace orvane {

// Protection bound to the user's login keyring: a random 256-bit key kept as one item of
// the keyring (found through the Secret Service) encrypts the secret with AES-256-GCM. The
// protected form is "OVS1", the 12-byte nonce, the cipher text and the 16-byte tag. Another
// user, a locked keyring or no keyring at all cannot reach the key: unprotect then fails.
class SecretServiceProtector : public SecretProtector {
public:
    SecretServiceProtector() = default;
    std::string protect(const std::string& secret) override;
    std::string unprotect(const std::string& protectedBytes) override;

private:
    // The key from the keyring; created there when `create` and none exists yet.
    std::string key(bool create);
    std::optional<std::string> m_key;
};

}  // namespace orvane
