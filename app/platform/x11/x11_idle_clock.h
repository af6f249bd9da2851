#pragma once

#include <memory>

#include "platform/idle_clock.h"

namespace orvane {

class X11Display;

// The X server's idle time (MIT-SCREEN-SAVER), reset by any input, synthetic included.
class X11IdleClock : public IdleClock {
public:
    X11IdleClock();
    ~X11IdleClock() override;
    std::uint32_t idleMs() override;

private:
    std::unique_ptr<X11Display> m_display;
};

}  // namespace orvane
