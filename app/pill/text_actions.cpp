/*
 * Runs paste-last, copy and correction as coroutines around the dictation controller, which holds
 * the last text and the phase shown. Paste and correction start only while the controller is
 * resting. Correction takes the long path: the selection is copied from the front window and
 * passed to the correction window, whose answer comes back through the data folder, becomes the
 * last text and is inserted if the first window is in front again.
 */
#include "pill/text_actions.h"

#include <QElapsedTimer>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "core/async.h"
#include "core/data_folder.h"
#include "handoff/correction_handoff.h"
#include "handoff/panel_launcher.h"
#include "input/text_inserter.h"
#include "l10n/l10n.h"
#include "pill/dictation_controller.h"
#include "pill/failure.h"
#include "pill/journal.h"
#include "pill/shortcut_bindings.h"
#include "platform/platform.h"

namespace orvane {

// Keeps references to all five, so they must outlive this object.
TextActions::TextActions(DictationController& controller, Platform& platform, PanelLauncher& panels,
                         TextInserter& inserter, const ShortcutBindings& shortcuts)
    : m_controller(controller), m_platform(platform), m_panels(panels), m_inserter(inserter), m_shortcuts(shortcuts) {}

Future<void> TextActions::pasteLast() {
    m_inserter.keepMenuBarClosed();
    if (!m_controller.lastText() || !m_controller.resting()) co_return;
    co_await m_lifetime.guard(m_controller.insert(*m_controller.lastText()));
}

Future<void> TextActions::copyLast() {
    if (m_controller.phase() == Phase::waiting) {
        // The text of a kept dictation that waits for the shortcut: copied, it is handed over.
        const std::optional<QString> text = m_controller.waitingText();
        if (!text) co_return;
        co_await m_lifetime.guard(m_platform.clipboard->setText(text->toStdString()));
        co_await m_lifetime.guard(m_controller.handOverWaiting());
        // When something is still kept after the handover, the phase stays as the controller left
        // it, without the copied message.
        if (m_controller.hasKept()) co_return;
    } else {
        if (!m_controller.lastText()) co_return;
        co_await m_lifetime.guard(m_platform.clipboard->setText(m_controller.lastText()->toStdString()));
    }
    m_controller.setPhase(Phase::done, orvane::tr().msgCopied());
    m_controller.dismissAfter(std::chrono::seconds(2));
}

Future<void> TextActions::correct() {
    m_inserter.keepMenuBarClosed();
    Account* account = m_controller.account();
    // The flag covers the time the correction window is open, so that a second press cannot start
    // another correction meanwhile.
    if (!m_controller.resting() || m_correcting || !account || !account->signedIn()) co_return;
    m_correcting = true;
    // The failure comes back as a value instead of being thrown, so the flag is cleared on failure
    // too; otherwise one error would block every later correction.
    const std::exception_ptr error = co_await m_lifetime.guard(failureOf(_correctSelection()));
    m_correcting = false;
    if (!error) co_return;
    const Failure failure(error);
    Journal::note("journal.txt", journalTime() + "\n  ERREUR (correction) : " + failure.journalText());
    // If the controller became busy meanwhile, the failure is only journaled and its phase is left
    // alone.
    if (m_controller.resting()) m_controller.setPhase(Phase::error, orvane::tr().msgCouldNotCorrect(failure.reason()));
}

Future<bool> TextActions::_backInFront(std::optional<std::uint64_t> noted) {
    // 20 tries, 50 ms apart, make the one second. A match on the first try returns without
    // waiting; with no noted window nothing can match and the full second passes.
    for (int i = 0; i < 20; ++i) {
        if (noted && m_platform.foreground->current() == noted) co_return true;
        co_await m_lifetime.guard(delay(std::chrono::milliseconds(50)));
    }
    co_return false;
}

Future<void> TextActions::_correctSelection() {
    co_await m_lifetime.guard(m_inserter.waitForModifiersReleased());
    // The window the user selected the word in; the corrected spelling goes there only
    // when it is in front again once the correction window has closed.
    const std::optional<std::uint64_t> noted = m_platform.foreground->current();
    QElapsedTimer clock;
    clock.start();
    const QString selection = (co_await m_lifetime.guard(m_inserter.copySelection())).trimmed();
    // Only the length is journaled, not the selected text.
    Journal::note("journal.txt", journalTime() + "\n  CORRECTION : sélection de " + std::to_string(selection.size()) +
                                     " caractère(s) lue en " + std::to_string(clock.elapsed()) + " ms");
    // Lengths are UTF-16 units after trimming: 80 passes, 81 is refused. A line break at the end
    // has been trimmed away, so only one inside the selection is refused.
    if (selection.isEmpty() || selection.size() > 80 || selection.contains(QLatin1Char('\n'))) {
        m_controller.setPhase(Phase::error, orvane::tr().msgSelectWordFirst(m_shortcuts.correctLabel()));
        co_return;
    }
    // Removes a result left by an earlier correction; otherwise closing the window without an
    // answer would make take() return the old one.
    CorrectionHandoff::discard(dataFolder());
    m_inserter.allowNextWindowInFront();
    co_await m_lifetime.guard(m_panels.runCorrection(selection));
    const std::optional<CorrectionHandoff> corrected = CorrectionHandoff::take(dataFolder());
    if (!corrected) co_return;
    // Not awaited: the insertion goes on while the lexicon learns, and a failure there is
    // journaled without failing the correction.
    Future<void> improve = m_controller.backend()->improveLexicon(corrected->language);
    improve.then([improve] {
        if (!improve.hasError()) return;
        Journal::note("journal.txt", journalTime() + "\n  LEXIQUE : " + Failure(improve.error()).journalText());
    });
    const bool inFront = co_await m_lifetime.guard(_backInFront(noted));
    // Set before the checks below, so the corrected text is kept as the last text even when it is
    // not inserted.
    m_controller.setLastText(corrected->text);
    if (!m_controller.resting()) co_return;
    if (inFront) {
        co_await m_lifetime.guard(delay(std::chrono::milliseconds(150)));
        const auto& config = m_controller.config();
        // Without a configuration, or with any mode other than "type", the text is pasted.
        if (config && config->insertMode() == "type")
            m_inserter.type(corrected->text);
        else
            co_await m_lifetime.guard(m_inserter.paste(corrected->text));
        m_controller.setPhase(Phase::done, orvane::tr().msgCorrected());
        m_controller.dismissAfter(std::chrono::seconds(2));
    } else {
        m_controller.setPhase(Phase::ready);
        m_controller.dismissAfter(std::chrono::seconds(10));
    }
}

}  // namespace orvane
