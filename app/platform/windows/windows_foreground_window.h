/*
 * Implements the ForegroundWindow interface with a single query that keeps no state.
 */
#pragma once

#include "platform/foreground_window.h"

namespace orvane {

// GetForegroundWindow.
class WindowsForegroundWindow : public ForegroundWindow {
public:
    std::optional<std::uint64_t> current() override;
};

}  // namespace orvane
