#pragma once

#include "platform/idle_clock.h"

namespace orvane {

// An idle time set by the test.
class FakeIdleClock : public IdleClock {
public:
    std::uint32_t idleMs() override { return idle; }
    std::uint32_t idle = 0;
};

}  // namespace orvane
