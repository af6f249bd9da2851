#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/focus_probe.h"

namespace orvane {

// Answers with a prepared focus description, for tests.
class FakeFocusProbe : public FocusProbe {
public:
    std::optional<RawFocus> read() override {
        ++reads;
        return reader ? reader() : answer;
    }
    std::string ownProcessName() override { return ownName; }

    std::optional<RawFocus> answer;
    // When set, answers in place of `answer` (a field whose text follows what was inserted).
    std::function<std::optional<RawFocus>()> reader;
    std::string ownName = "orvane_desktop";
    int reads = 0;
};

}  // namespace orvane
