#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "platform/window_names.h"

namespace orvane {

// The two kinds of process that the one executable runs as.
enum class ProcessKind {
    pill,   // dictation: the small always-on-top pill, shortcuts, tray
    panel,  // the settings window (sign-in, settings, recordings) or the correction window
};

// The panel is started with an argument that is exactly "--panel" (same length, same
// characters, anywhere in the list); anything else starts the pill.
ProcessKind processKindFor(const QStringList& args);

// Turns command-line arguments given as UTF-8 bytes into texts, in order. An argument that
// is not valid UTF-8 becomes an empty text.
QStringList decodeArguments(const std::vector<std::string>& utf8Arguments);

}  // namespace orvane
