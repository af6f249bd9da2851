#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "entry/process_kind.h"

namespace orvane {

// What the command-line arguments ask of this process. Every option is matched exactly
// (same letters, same case) and may stand anywhere, except that the correction text is the
// argument right after "--correct".
struct EntryArguments {
    ProcessKind kind = ProcessKind::pill;   // panel with "--panel"
    std::optional<QString> correctionText;  // the argument after "--correct", if any
    bool selfTest = false;                  // "--selftest"

    // "--correct" as the last argument carries no text and counts as absent.
    static EntryArguments parse(const QStringList& args);
};

}  // namespace orvane
