/*
 * Decides whether this process goes on and which of the two kinds it runs as. The arguments parsed
 * at construction steer both claimInstance() and run(), which share the platform services created
 * beside them.
 */
#include "entry/app_entry.h"

#include <QCoreApplication>
#include <QProcess>

#include "core/data_folder.h"
#include "handoff/instance_names.h"
#include "handoff/panel_launcher.h"
#include "panel/shell/panel_process.h"
#include "pill/pill_process.h"
#include "platform/platform.h"

namespace orvane {

AppEntry::AppEntry(const QStringList& args)
    : m_arguments(EntryArguments::parse(args)), m_platform(std::make_unique<Platform>(createPlatform())) {}

// Defined here because unique_ptr needs the complete Platform type to delete it, and the header
// only declares it.
AppEntry::~AppEntry() = default;

bool AppEntry::claimInstance() {
    if (m_arguments.kind == ProcessKind::pill) {
        if (m_platform->instanceLock->acquire(InstanceNames::pill(dataFolder()))) return true;
        m_platform->keys->allowAnyForegroundWindow();
        // The new process goes through claimInstance() itself, so a settings window that is
        // already open is shown, not doubled.
        ProcessPanelLauncher().openSettings();
        return false;
    }
    if (m_arguments.correctionText) return true;
    if (m_platform->instanceLock->acquire(InstanceNames::panel(dataFolder()))) return true;
    m_platform->panelWindow->show();
    return false;
}

int AppEntry::run(QWidget* window) {
    // The correction text counts only together with "--panel"; a pill ignores it.
    if (m_arguments.kind == ProcessKind::panel) return runPanel(*m_platform, m_arguments.correctionText, window);
    return runPill(*m_platform, m_arguments.selfTest, window);
}

}  // namespace orvane
