#pragma once

#include "platform/settings_window.h"

namespace orvane {

// A settings window that exists when the test says so; counts what it was asked.
class FakeSettingsWindow : public SettingsWindow {
public:
    bool exists() override { return present; }
    void show() override {
        if (present) ++shown;
    }
    void close() override {
        if (present) ++closed;
    }

    bool present = false;
    int shown = 0;
    int closed = 0;
};

}  // namespace orvane
