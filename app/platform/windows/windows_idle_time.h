#pragma once

#include <cstdint>

namespace orvane {

// Time since the user's last keyboard or mouse input.
class WindowsIdleTime {
public:
    // GetTickCount() minus LASTINPUTINFO.dwTime on 32 bits, so the result stays right when the
    // tick count wraps around; 0 when GetLastInputInfo fails.
    static std::uint32_t idleMs();
    // The wrap-around arithmetic on its own.
    static std::uint32_t elapsed(std::uint32_t now, std::uint32_t then) { return now - then; }
};

}  // namespace orvane
