#pragma once

#include "platform/idle_clock.h"

namespace orvane {

class WindowsIdleClock : public IdleClock {
public:
    // GetTickCount() minus LASTINPUTINFO.dwTime (structure size 8), on 32 bits so that it
    // stays right when the tick count wraps around; 0 when GetLastInputInfo fails.
    std::uint32_t idleMs() override;
    static std::uint32_t elapsed(std::uint32_t now, std::uint32_t lastInput) { return now - lastInput; }
};

}  // namespace orvane
