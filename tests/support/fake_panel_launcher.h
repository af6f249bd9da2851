#pragma once

#include "handoff/panel_launcher.h"

namespace orvane::test {

// Stands in for the settings process: counts what the pill asks of it; a correction ends
// at once without writing anything.
struct FakePanelLauncher : PanelLauncher {
    int opened = 0;
    void openSettings() override { ++opened; }
    Future<void> runCorrection(const QString&) override { return Future<void>::ready(); }
    void killCorrection() override {}
};

}  // namespace orvane::test
