#include "platform/windows/windows_secret_protector.h"

#include <windows.h>
#include <dpapi.h>

#include <vector>

#include "platform/windows/local_buffer.h"

namespace orvane {
namespace {

std::string transform(const std::string& input, bool unprotect) {
    // DPAPI takes a non-const input blob; it reads from a copy of ours, freed on every path.
    std::vector<BYTE> copy(input.begin(), input.end());
    copy.push_back(0);  // never a null pointer, also for empty input
    DATA_BLOB in{DWORD(input.size()), copy.data()};
    DATA_BLOB out{};
    LocalBuffer<BYTE> output;
    BOOL ok = unprotect ? CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
                        : CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    DWORD error = ok ? 0 : GetLastError();
    *output.put() = out.pbData;  // released by LocalFree whatever happens next
    if (!ok) throw SecretProtectionError("DPAPI: Windows error " + std::to_string(error));
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
}

}  // namespace

std::string WindowsSecretProtector::protect(const std::string& secret) { return transform(secret, false); }

std::string WindowsSecretProtector::unprotect(const std::string& protectedBytes) {
    return transform(protectedBytes, true);
}

std::unique_ptr<SecretProtector> makeSecretProtector() { return std::make_unique<WindowsSecretProtector>(); }

}  // namespace orvane
