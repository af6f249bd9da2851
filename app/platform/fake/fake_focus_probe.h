#pragma once

#include <optional>
#include <string>

#include "platform/focus_probe.h"

namespace orvane {

// Answers with a prepared focus description, for tests.
class FakeFocusProbe : public FocusProbe {
public:
    std::optional<RawFocus> read() override {
        ++reads;
        return answer;
    }
    std::string ownProcessName() override { return ownName; }

    std::optional<RawFocus> answer;
    std::string ownName = "orvane_desktop";
    int reads = 0;
};

}  // namespace orvane
