#pragma once

#include <QObject>

#include "core/future.h"

namespace orvane {

class DictationController;
class PanelLauncher;
class ShortcutBindings;
class TextInserter;
struct Platform;

// The text shortcuts and buttons around dictation: paste-last inserts the last text again,
// copy puts it on the clipboard, and correction replaces a selected word by the spelling
// the user types in the correction window and teaches it to the lexicon.
class TextActions : public QObject {
    Q_OBJECT
public:
    TextActions(DictationController& controller, Platform& platform, PanelLauncher& panels, TextInserter& inserter,
                const ShortcutBindings& shortcuts);

    Future<void> pasteLast();
    Future<void> copyLast();
    Future<void> correct();

private:
    Future<void> _correctSelection();
    // Whether the window noted before the correction is in front again, asked for up to one
    // second (the correction window's process has just ended).
    Future<bool> _backInFront(std::optional<std::uint64_t> noted);

    DictationController& m_controller;
    Platform& m_platform;
    PanelLauncher& m_panels;
    TextInserter& m_inserter;
    const ShortcutBindings& m_shortcuts;
    bool m_correcting = false;
    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
