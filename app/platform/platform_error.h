#pragma once

#include <string>

#include "core/errors.h"

namespace orvane {

// A facility of the operating system is missing or refused the request: no display,
// no audio server, no accessibility bus, an unknown device. The kind says what the user
// meets (errorText names it); the message keeps the technical detail for the journal.
class PlatformError : public Error {
public:
    enum class Kind {
        noMicrophone,        // no recording device at all
        microphoneUnusable,  // a device that cannot be opened, started or set to our format
        clipboardBusy,
        clipboardUnusable,
        noDisplay,
        keysUnusable,  // keys cannot be sent to other programs
        other
    };
    PlatformError(Kind kind, const std::string& message) : Error(message), m_kind(kind) {}
    explicit PlatformError(const std::string& message) : PlatformError(Kind::other, message) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The clipboard is held open by another application; reading may succeed a moment later.
class ClipboardBusy : public PlatformError {
public:
    ClipboardBusy() : PlatformError(Kind::clipboardBusy, "the clipboard is in use by another application") {}
};

}  // namespace orvane
