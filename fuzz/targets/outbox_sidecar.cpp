// An outbox sidecar (beside its audio) as a flush reads it and hands it to the backend.

#include "cloud/backend_exception.h"
#include "core/errors.h"
#include "fuzz_support.h"
#include "speech/outbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto folder = fuzz::dataFolderForFuzzing() / "outbox";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The first byte picks the sidecar's state: filed, or left pending by a crash.
    const bool pending = size > 0 && data[0] == 'P';
    fuzz::writeFile(folder / (pending ? "1700000000000000.pending" : "1700000000000000.json"), data, size);
    const std::string wav = Outbox::wav(std::string(320, '\0'));
    fuzz::writeFile(folder / "1700000000000000.wav", reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size());
    Outbox outbox(Outbox::Calls{[](DictationRecord) {
                                    return Future<SavedDictation>::ready(SavedDictation{"r1", "http://127.0.0.1:9/u"});
                                },
                                [](std::string, std::string) { return Future<void>::ready(); }},
                  folder);
    Future<void> flushed = outbox.flush();
    if (!flushed.isReady()) __builtin_trap();  // every call answers at once: the flush ends here
    try {
        flushed.get();
    } catch (const FormatError&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    return 0;
}
