#pragma once

#include "platform/foreground_window.h"

namespace orvane {

// The window in front, as the test sets it.
class FakeForegroundWindow : public ForegroundWindow {
public:
    std::optional<std::uint64_t> current() override { return window; }
    bool refusesInput() override { return refuses; }
    std::optional<std::uint64_t> window = 1;
    bool refuses = false;
};

}  // namespace orvane
