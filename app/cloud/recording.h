#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace orvane {

// One recording of the account, as listed from its `Recording` document.
struct Recording {
    std::string identifier;       // last segment of the document's resource name
    std::string name;             // `recordingName`; empty when absent
    std::string fileName;         // `fileName`, the audio object's name; empty without audio
    QDateTime created;            // `created_at` in local time; invalid when absent or unreadable
    std::int64_t durationMs = 0;  // `duration_ms`, rounded
    bool transcribed = false;     // `transcription_status` == 3

    // From a document's resource name and its fields as plain values.
    static Recording fromDocument(const std::string& documentName, const nlohmann::ordered_json& fields);
};

}  // namespace orvane
