// correction.json as the settings process takes it over from the pill.

#include "core/errors.h"
#include "fuzz_support.h"
#include "handoff/correction_handoff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto folder = fuzz::dataFolderForFuzzing();
    fuzz::writeFile(CorrectionHandoff::file(folder), data, size);
    try {
        (void)CorrectionHandoff::take(folder);
    } catch (const FormatError&) {
    }
    return 0;
}
