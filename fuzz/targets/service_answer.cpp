// The answers of the authentication service (sign-in, token refresh, errors), of the cloud
// functions and the version manifest, read as the clients read them.

#include "cloud/account.h"
#include "cloud/json_fields.h"
#include "cloud/update_check.h"
#include "core/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::dataFolderForFuzzing();
    const std::string body = fuzz::bytes(data, size);
    try {
        (void)UpdateCheck::fromManifest(body);
    } catch (const FormatError&) {
    }
    nlohmann::ordered_json answer;
    try {
        answer = parseObject(body, "the answer");
    } catch (const FormatError&) {
        return 0;
    }
    (void)Account::errorCode(answer);
    // The members each answer is read for, with the readers the clients use.
    for (const char* key : {"email", "localId", "refreshToken", "idToken", "refresh_token", "id_token", "speechToken",
                            "text", "recordingId", "uploadUrl"}) {
        try {
            (void)requireString(answer, key);
        } catch (const FormatError&) {
        }
    }
    for (const char* key : {"expiresIn", "expires_in", "speechTokenExpiresInSeconds"}) {
        try {
            const auto seconds = requireSeconds(answer, key);
            (void)(Account::Clock::now() + std::chrono::seconds(seconds));
        } catch (const FormatError&) {
        }
    }
    return 0;
}
