#pragma once

#include <string>

#include "core/errors.h"

namespace orvane {

// A facility of the operating system is missing or refused the request: no display,
// no audio server, no accessibility bus, an unknown device. The message says which.
class PlatformError : public Error {
public:
    using Error::Error;
};

// The clipboard is held open by another application; reading may succeed a moment later.
class ClipboardBusy : public PlatformError {
public:
    ClipboardBusy() : PlatformError("the clipboard is in use by another application") {}
};

}  // namespace orvane
