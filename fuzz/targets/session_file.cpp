// session.json as an account reads it at start.

#include "cloud/account.h"
#include "cloud/environment.h"
#include "fuzz_support.h"
#include "platform/secret_protector.h"

namespace {

// The refresh token is stored as given: the file's structure is what is under test.
struct PlainProtector : orvane::SecretProtector {
    std::string protect(const std::string& secret) override { return secret; }
    std::string unprotect(const std::string& bytes) override { return bytes; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto folder = fuzz::dataFolderForFuzzing();
    fuzz::writeFile(folder / "session.json", data, size);
    static const auto protector = std::make_shared<PlainProtector>();
    Account account(Environment::named("local"), folder, protector);
    (void)account.signedIn();
    (void)account.uid();
    (void)account.email();
    return 0;
}
