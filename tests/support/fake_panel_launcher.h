#pragma once

#include <QStringList>
#include <functional>

#include "handoff/panel_launcher.h"

namespace orvane::test {

// Stands in for the settings process: counts what the pill asks of it. A correction runs
// `correction` (which plays the window: writes correction.json, fails to start, ...), or
// ends at once without writing anything.
struct FakePanelLauncher : PanelLauncher {
    int opened = 0;
    QStringList corrections;  // the texts the correction window was opened for
    std::function<Future<void>(const QString&)> correction;
    void openSettings() override { ++opened; }
    Future<void> runCorrection(const QString& text) override {
        corrections << text;
        return correction ? correction(text) : Future<void>::ready();
    }
    void killCorrection() override {}
};

}  // namespace orvane::test
