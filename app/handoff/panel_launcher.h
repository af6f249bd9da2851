#pragma once

#include <QString>
#include <QStringList>

#include "core/future.h"

class QProcess;

namespace orvane {

// Starts the settings process and the correction window: this same executable again, with
// "--panel" (and "--correct" and the text to correct).
class PanelLauncher {
public:
    virtual ~PanelLauncher() = default;
    // Starts the settings process, detached.
    virtual void openSettings() = 0;
    // Runs the correction window for `text` and completes when its process has ended.
    // Fails with StartError when it cannot be started.
    virtual Future<void> runCorrection(const QString& text) = 0;
    // Kills a running correction window.
    virtual void killCorrection() = 0;
};

// The real launcher: the running executable, started through QProcess.
class ProcessPanelLauncher : public PanelLauncher {
public:
    explicit ProcessPanelLauncher(QString program = {});
    ~ProcessPanelLauncher() override;
    void openSettings() override;
    Future<void> runCorrection(const QString& text) override;
    void killCorrection() override;

private:
    QString m_program;
    QProcess* m_correction = nullptr;
};

}  // namespace orvane
