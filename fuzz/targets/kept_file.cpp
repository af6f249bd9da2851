// kept.json beside a kept audio file, as the pill loads a kept dictation at start.

#include "core/errors.h"
#include "fuzz_support.h"
#include "speech/kept_dictation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto folder = fuzz::dataFolderForFuzzing();
    static const std::string audio(6400, '\1');
    fuzz::writeFile(KeptDictation::audioFile(folder), reinterpret_cast<const std::uint8_t*>(audio.data()),
                    audio.size());
    fuzz::writeFile(KeptDictation::descriptionFile(folder), data, size);
    try {
        if (auto kept = KeptDictation::load(folder, "uid-1")) {
            // What a retry does with it: the audio not yet transcribed.
            const auto from = std::clamp<std::int64_t>(kept->progress.bytes, 0, std::int64_t(kept->audio.size()));
            (void)std::string_view(kept->audio).substr(std::size_t(from));
        }
    } catch (const FormatError&) {
    }
    return 0;
}
