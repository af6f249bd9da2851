#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace orvane {

class AppConfig;
class HotkeyService;

// The three global shortcuts of the pill process: dictation, paste-last and correction,
// registered from the configuration. The dictation shortcut is required; the two others
// are offered only when they can be registered.
class ShortcutBindings {
public:
    struct Actions {
        std::function<void()> dictate, pasteLast, correct;
        // Runs first at every press of any of them, with the shortcut's key (virtual-key code).
        std::function<void(std::uint16_t)> pressed;
        // The dictation shortcut's key went up (empty: not wanted).
        std::function<void()> dictateReleased = {};
    };

    ShortcutBindings(HotkeyService& hotkeys, Actions actions);
    ~ShortcutBindings();
    ShortcutBindings(const ShortcutBindings&) = delete;
    ShortcutBindings& operator=(const ShortcutBindings&) = delete;

    // Registers the configuration's shortcuts, unless they are those already registered
    // (then only the labels follow the language). Fails with StateError (the "shortcut
    // taken" text) when the dictation shortcut is used by another program; the two others
    // are then not registered either.
    void apply(const AppConfig& config);

    // The labels of the registered shortcuts ("Ctrl+Space"); empty when not registered
    // (the dictation shortcut's label is kept even then, for the messages that name it).
    const QString& hotkeyLabel() const { return m_hotkeyLabel; }
    const QString& pasteLabel() const { return m_pasteLabel; }
    const QString& correctLabel() const { return m_correctLabel; }

private:
    bool registerShortcut(const QString& text, std::function<void()> action, std::function<void()> release = {});

    HotkeyService& m_hotkeys;
    Actions m_actions;
    bool m_applied = false;
    std::string m_hotkey, m_pasteLast, m_correct;
    QString m_hotkeyLabel, m_pasteLabel, m_correctLabel;
};

}  // namespace orvane
