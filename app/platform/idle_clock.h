#pragma once

#include <cstdint>

namespace orvane {

// Time since the user's last keyboard or mouse input, in the whole session.
class IdleClock {
public:
    virtual ~IdleClock() = default;

    // Milliseconds since the last input (GetLastInputInfo); 0 when it cannot be known.
    virtual std::uint32_t idleMs() = 0;
};

}  // namespace orvane
