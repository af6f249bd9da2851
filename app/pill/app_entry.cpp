#include "pill/app_entry.h"

#include <QApplication>

namespace orvane {

// Placeholder until the dictation controller and the settings panel take over: the runner's
// window stays empty and the process runs until it is closed.
int runApp(const QStringList& /*args*/, QWidget* /*window*/) {
    return QApplication::exec();
}

}  // namespace orvane
