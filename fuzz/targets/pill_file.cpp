// pill.json, the pill's saved place, as read at start on screens of two pixel ratios.

#include "fuzz_support.h"
#include "pill/pill_position.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::dataFolderForFuzzing();
    fuzz::writeFile(PillPosition::file(), data, size);
    (void)PillPosition::load(1.0);
    (void)PillPosition::load(2.0);
    return 0;
}
