/*
 * Passes a corrected text and its language between processes through a single JSON file. write()
 * replaces the file in one step and take() consumes it, so an answer is normally read once.
 */
#include "handoff/correction_handoff.h"

#include "cloud/json_fields.h"
#include "core/atomic_file.h"
#include "core/read_file.h"

namespace orvane {

std::filesystem::path CorrectionHandoff::file(const std::filesystem::path& dataFolder) {
    return dataFolder / "correction.json";
}

void CorrectionHandoff::write(const std::filesystem::path& dataFolder) const {
    nlohmann::ordered_json json;
    json["text"] = text.toStdString();
    json["language"] = language;
    // Does nothing when the folder already exists; a failure throws before anything is written.
    std::filesystem::create_directories(dataFolder);
    writeFileAtomically(file(dataFolder), json.dump());
}

std::optional<CorrectionHandoff> CorrectionHandoff::take(const std::filesystem::path& dataFolder) {
    const std::optional<std::string> content = readFileIfExists(file(dataFolder));
    if (!content) return std::nullopt;
    // Removed before parsing because the parsing calls can throw, and a malformed file would then
    // still be there for the next take().
    discard(dataFolder);
    const nlohmann::ordered_json json = parseObject(*content, "correction.json");
    return CorrectionHandoff{QString::fromStdString(requireString(json, "text")), requireString(json, "language")};
}

void CorrectionHandoff::discard(const std::filesystem::path& dataFolder) {
    // With an error_code argument remove() reports failure there and does not throw.
    std::error_code ignored;
    std::filesystem::remove(file(dataFolder), ignored);
}

}  // namespace orvane
