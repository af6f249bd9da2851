/*
 * Registers the shortcuts for dictation, for pasting the last text and for correction, and holds
 * their labels. A dictation shortcut that is not free makes apply() throw, while the other two may
 * fail quietly and then have an empty label. When the settings are unchanged, the registrations
 * stay as they are.
 */
#include "pill/shortcut_bindings.h"

#include "config/app_config.h"
#include "core/errors.h"
#include "input/shortcut.h"
#include "l10n/l10n.h"
#include "platform/hotkey_service.h"

namespace orvane {

ShortcutBindings::ShortcutBindings(HotkeyService& hotkeys, Actions actions)
    : m_hotkeys(hotkeys), m_actions(std::move(actions)) {}

ShortcutBindings::~ShortcutBindings() {
    try {
        // An exception that left a destructor would end the program.
        m_hotkeys.unregisterAll();
    } catch (...) {
    }
}

bool ShortcutBindings::registerShortcut(const QString& text, std::function<void()> action,
                                        std::function<void()> release) {
    const HotkeyRegistration r = Shortcut::parse(text);
    return m_hotkeys.registerHotkey(
        r.modifierBits(), r.virtualKey,
        [this, key = r.virtualKey, action = std::move(action)] {
            // The key is reported before the action runs. The lambda holds this, so the
            // registrations must not outlast the object.
            if (m_actions.pressed) m_actions.pressed(key);
            action();
        },
        std::move(release));
}

void ShortcutBindings::apply(const AppConfig& config) {
    const QString hotkey = QString::fromStdString(config.hotkey());
    const QString pasteLast = QString::fromStdString(config.pasteLastHotkey());
    const QString correct = QString::fromStdString(config.correctHotkey());
    if (m_applied && m_hotkey == config.hotkey() && m_pasteLast == config.pasteLastHotkey() &&
        m_correct == config.correctHotkey()) {
        // Built again because the language may have changed while the shortcuts did not. An empty
        // label stays empty, since its shortcut is not registered.
        m_hotkeyLabel = Shortcut::label(hotkey);
        if (!m_pasteLabel.isEmpty()) m_pasteLabel = Shortcut::label(pasteLast);
        if (!m_correctLabel.isEmpty()) m_correctLabel = Shortcut::label(correct);
        return;
    }
    m_applied = true;
    m_hotkey = config.hotkey();
    m_pasteLast = config.pasteLastHotkey();
    m_correct = config.correctHotkey();
    // Comes before the isFree checks, where our own old registrations could make a shortcut look
    // taken.
    m_hotkeys.unregisterAll();
    m_hotkeyLabel = Shortcut::label(hotkey);
    m_pasteLabel.clear();
    m_correctLabel.clear();
    if (!Shortcut::isFree(hotkey, m_hotkeys)) throw ShortcutTaken(config.hotkey());
    registerShortcut(hotkey, m_actions.dictate, m_actions.dictateReleased);
    try {
        if (Shortcut::isFree(pasteLast, m_hotkeys) && registerShortcut(pasteLast, m_actions.pasteLast))
            m_pasteLabel = Shortcut::label(pasteLast);
    } catch (const std::exception&) {
        // A paste-last shortcut that cannot be used is simply not offered.
    }
    // Has its own try, so a failure of the paste-last shortcut does not cost the user this one.
    try {
        if (Shortcut::isFree(correct, m_hotkeys) && registerShortcut(correct, m_actions.correct))
            m_correctLabel = Shortcut::label(correct);
    } catch (const std::exception&) {
    }
}

}  // namespace orvane
