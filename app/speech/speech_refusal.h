#pragma once

#include <string>

#include "core/errors.h"

namespace orvane {

// The speech service answered, and refused: any status but 200. Its text begins
// "AssemblyAI " with the status and the service's answer ("AssemblyAI 400: ..."). Not a
// network failure: the dictation is kept, but the connection is not suspected.
class SpeechRefusal : public HttpError {
public:
    SpeechRefusal(int status, const std::string& answer)
        : HttpError("AssemblyAI " + std::to_string(status) + ": " + answer), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

}  // namespace orvane
