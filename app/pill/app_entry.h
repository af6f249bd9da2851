#pragma once

#include <QStringList>

class QWidget;

namespace orvane {

// The application logic's entry, called by the runner once the application object and the
// process's top-level window exist. `args` are the command-line arguments without the
// program path. `window` is the pill strip or the settings window (see ProcessKind),
// already shown; it is deleted when it is closed, which ends the process, so keep it in a
// QPointer. Runs the event loop and returns the process's exit code.
int runApp(const QStringList& args, QWidget* window);

}  // namespace orvane
