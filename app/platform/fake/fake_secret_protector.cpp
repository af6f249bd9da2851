/*
 * Wraps a secret as a user-specific prefix plus scrambled bytes, and unwraps it only under the
 * same prefix.
 */
#include "platform/fake/fake_secret_protector.h"

namespace orvane {

namespace {
// XOR with one constant undoes itself: 'a' (0x61) becomes 0x3b, and 0x3b becomes 0x61 again.
std::string scramble(std::string s) {
    for (auto& c : s) c = static_cast<char>(c ^ 0x5a);
    return s;
}
}  // namespace

std::string FakeSecretProtector::protect(const std::string& secret) {
    if (!available) throw SecretProtectionError("fake keyring: locked");
    ++protectCalls;
    return "FAKE:" + user + ":" + scramble(secret);
}

std::string FakeSecretProtector::unprotect(const std::string& protectedBytes) {
    if (!available) throw SecretProtectionError("fake keyring: locked");
    const std::string prefix = "FAKE:" + user + ":";
    // Input shorter than the prefix also differs, so substr below never starts past the end.
    if (protectedBytes.compare(0, prefix.size(), prefix) != 0)
        throw SecretProtectionError("fake keyring: made for another user");
    return scramble(protectedBytes.substr(prefix.size()));
}

}  // namespace orvane
