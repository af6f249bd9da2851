// The speech service's answer to one segment: the first byte picks the HTTP status.

#include "core/errors.h"
#include "fuzz_support.h"
#include "speech/speech_client.h"
#include "speech/speech_refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    if (size == 0) return 0;
    static constexpr int statuses[] = {200, 200, 200, 400, 401, 500, 503, 0};
    const int status = statuses[data[0] % 8];
    try {
        (void)SpeechClient::parseAnswer(status, fuzz::bytes(data + 1, size - 1));
    } catch (const FormatError&) {
    } catch (const HttpError&) {
    }
    return 0;
}
