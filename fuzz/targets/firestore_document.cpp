// Firestore answers: a document (the user's preferences) and a query's list of documents
// (the recordings), turned into plain values and recordings.

#include "cloud/backend.h"
#include "cloud/recording.h"
#include "core/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto answer = nlohmann::ordered_json::parse(fuzz::bytes(data, size), nullptr, false);
    if (answer.is_discarded()) return 0;
    try {
        (void)Backend::fromFirestore(nlohmann::ordered_json{{"mapValue", answer}});
    } catch (const FormatError&) {
    }
    try {
        for (const auto& [name, fields] : Backend::queryDocuments(answer)) (void)Recording::fromDocument(name, fields);
    } catch (const FormatError&) {
    }
    return 0;
}
