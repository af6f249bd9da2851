#pragma once

#include "platform/panel_window.h"

namespace orvane {

// A settings window that exists when the test says so; counts what it was asked.
class FakePanelWindow : public PanelWindow {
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
