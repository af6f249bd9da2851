#pragma once

#include <QStringList>
#include <memory>

#include "entry/entry_arguments.h"
#include "entry/process_kind.h"

class QWidget;

namespace orvane {

struct Platform;

// The application logic's entry, the one piece the runner talks to. The runner creates it
// once the application object exists and, in this order: asks claimInstance(); creates its
// top-level window for kind() only when that is true; hands it to run().
class AppEntry {
public:
    // `args` are the command-line arguments without the program path.
    explicit AppEntry(const QStringList& args);
    ~AppEntry();
    AppEntry(const AppEntry&) = delete;
    AppEntry& operator=(const AppEntry&) = delete;

    ProcessKind kind() const { return m_arguments.kind; }

    // Takes the single-instance lock of this process kind. When another process holds it,
    // hands the start over and returns false: a second pill asks for the settings window,
    // a second settings process brings the first one's window to the front. The process
    // then ends with exit code 0 without creating a window. A correction window takes no
    // lock and is always first.
    bool claimInstance();

    // Runs the process in `window`, the runner's window of kind(), already shown; it is
    // deleted when it is closed, which ends the process. Returns the exit code.
    int run(QWidget* window);

private:
    EntryArguments m_arguments;
    std::unique_ptr<Platform> m_platform;
};

}  // namespace orvane
