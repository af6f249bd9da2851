#pragma once

#include "platform/secret_protector.h"

namespace orvane {

// DPAPI: CryptProtectData / CryptUnprotectData bound to the current Windows user, with no
// description, no extra entropy, no prompt and CRYPTPROTECT_UI_FORBIDDEN only.
class WindowsSecretProtector : public SecretProtector {
public:
    std::string protect(const std::string& secret) override;
    std::string unprotect(const std::string& protectedBytes) override;
};

}  // namespace orvane
