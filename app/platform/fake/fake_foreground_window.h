#pragma once

#include "platform/foreground_window.h"

namespace orvane {

// The window in front, as the test sets it.
class FakeForegroundWindow : public ForegroundWindow {
public:
    std::optional<std::uint64_t> current() override { return window; }
    std::optional<std::uint64_t> window = 1;
};

}  // namespace orvane
