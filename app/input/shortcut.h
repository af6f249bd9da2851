#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"

class QKeyEvent;

namespace orvane {

class HotkeyService;

// The main shortcut is held by another program. errorText names it by its label in the
// language of the moment; what() is the journal's French account.
class ShortcutTaken : public StateError {
public:
    explicit ShortcutTaken(const std::string& text)
        : StateError("raccourci déjà utilisé par un autre programme : " + text), m_text(QString::fromStdString(text)) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

enum class ShortcutModifier {
    ctrl,
    alt,
    shift,
    win
};

// What the global-hotkey service registers for one shortcut text.
struct HotkeyRegistration {
    QString id;  // a fresh version-4 UUID, e.g. "0f8fad5b-d9cb-469f-a165-70867728950e"
    // The key by its keyboard position: USB HID usage page 7 ("a" 4 .. "z" 29, Space 44,
    // Pause 72, Insert 73, F1 58 .. F12 69).
    std::uint32_t usagePage = 7;
    std::uint32_t usage = 0;
    std::uint16_t virtualKey = 0;             // the Windows virtual-key code of the same key
    std::vector<ShortcutModifier> modifiers;  // as written, repeats kept
    QString scope = QStringLiteral("system");

    // The modifiers as Windows modifier bits (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8).
    unsigned modifierBits() const;
};

// The text form of the global shortcuts ("ctrl+alt+x": lower-case modifiers, then one key):
// parsing, the free test, display labels, and the text of a key press.
class Shortcut {
public:
    // Fails with ConfigError (unknownShortcutKey) "touche inconnue dans \"hotkey\" : <part>"
    // naming the first unknown part (the key is examined before the modifiers).
    static HotkeyRegistration parse(const QString& text);

    // Whether the combination could be registered now (taken by another program, or by
    // this one, reads false). A malformed text fails as in parse.
    static bool isFree(const QString& text, HotkeyService& hotkeys);

    // "ctrl+alt+x" -> "Ctrl+Alt+X" (English) or "Strg+Alt+X" (German), in the current
    // interface language.
    static QString label(const QString& text);

    // The text form of a key press, or none when it cannot be a shortcut. `logicalKey` is
    // the key's label in the user's keyboard layout; `physicalKey` its USB HID usage (page 7).
    static std::optional<QString> fromKeyDown(const QString& logicalKey, std::uint32_t physicalKey, bool alt, bool ctrl,
                                              bool shift, bool win);

    // The same for a Qt key press: letters come from the key in the current layout, the
    // other keys from their position.
    static std::optional<QString> fromKeyEvent(const QKeyEvent& event);

    // The same for a key given as a Windows virtual-key code with modifier bits (MOD_ALT 1,
    // MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8), as the hotkey service's key capture reports it.
    static std::optional<QString> fromVirtualKey(unsigned modifiers, std::uint16_t virtualKey);
};

}  // namespace orvane
