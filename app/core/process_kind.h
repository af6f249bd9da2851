#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace orvane {

// The two kinds of process that the one executable runs as.
enum class ProcessKind {
    pill,      // dictation: the small always-on-top strip, shortcuts, tray
    settings,  // the settings window (and the correction window)
};

// The settings process is started with an argument that is exactly "--panel" (same
// length, same characters, anywhere in the list); anything else starts the pill.
ProcessKind processKindFor(const QStringList& args);

// Turns command-line arguments given as UTF-8 bytes into texts, in order. An argument that
// is not valid UTF-8 becomes an empty text.
QStringList decodeArguments(const std::vector<std::string>& utf8Arguments);

// The fixed name shared by the windows of both processes (the window class on Windows,
// WM_CLASS on X11) and their titles. The pill process finds the settings window by the
// class name and the exact settings title.
inline constexpr char windowClassName[] = "orvane_desktop";
inline constexpr char settingsWindowTitle[] = "orvane";
inline constexpr char pillWindowTitle[] = "orvane dictation";

}  // namespace orvane
