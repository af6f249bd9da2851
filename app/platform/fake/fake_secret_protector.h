#pragma once

#include <string>

#include "platform/secret_protector.h"

namespace orvane {

// A stand-in for the user's keyring in tests: the protected form names the user it was
// made for and carries the secret scrambled (not encrypted: for tests only). Another
// `user`, or `available` false (a locked or missing keyring), cannot unprotect it.
class FakeSecretProtector : public SecretProtector {
public:
    explicit FakeSecretProtector(std::string user = "tester") : user(std::move(user)) {}

    std::string protect(const std::string& secret) override;
    std::string unprotect(const std::string& protectedBytes) override;

    std::string user;
    bool available = true;
    int protectCalls = 0;
};

}  // namespace orvane
