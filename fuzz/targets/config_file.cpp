// config.json as the pill and the settings process read it, and merged into by a setting's change.

#include "config/app_config.h"
#include "core/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::dataFolderForFuzzing();
    fuzz::writeFile(AppConfig::file(), data, size);
    try {
        const AppConfig config = AppConfig::load();
        (void)config.languageCodes();
    } catch (const FormatError&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    try {
        AppConfig::update(nlohmann::ordered_json{{"ui_language", "fr"}});
    } catch (const FormatError&) {
    }
    return 0;
}
