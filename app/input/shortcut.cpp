/*
 * Translates global shortcuts between their text form, such as "ctrl+alt+x", and the codes of a
 * key. One way, parse turns a text into a registration, whose modifier bits and virtual key isFree
 * hands to the free test. The other way, fromKeyEvent and fromVirtualKey reduce their input to a
 * letter or a HID usage and leave to fromKeyDown the decision whether the press makes a shortcut.
 * A single key table serves both directions, so a text that fromKeyDown returns is one that parse
 * accepts.
 */
#include "input/shortcut.h"

#include <QKeyEvent>
#include <QStringList>
#include <QUuid>
#include <array>

#include "config/config_error.h"
#include "core/errors.h"
#include "input/shortcut_check.h"
#include "l10n/l10n.h"
#include "platform/hotkey_service.h"

namespace orvane {

namespace {

// Each row is searched by a different column: parse by text, fromKeyDown by usage, fromVirtualKey
// by virtual key. A new row therefore needs all three, each unique, with the text in lower case
// and a usage other than 0, which stands for "no such key".
struct NamedKey {
    const char* text;
    std::uint32_t usage;
    std::uint16_t virtualKey;
    bool needsModifier;  // Space needs Ctrl, Alt or Windows, like the letters
};

// In the order fromKeyDown looks them up.
constexpr std::array<NamedKey, 15> namedKeys{{
    {"space", 44, 32, true},
    {"insert", 73, 45, false},
    {"pause", 72, 19, false},
    {"f1", 58, 112, false},
    {"f2", 59, 113, false},
    {"f3", 60, 114, false},
    {"f4", 61, 115, false},
    {"f5", 62, 116, false},
    {"f6", 63, 117, false},
    {"f7", 64, 118, false},
    {"f8", 65, 119, false},
    {"f9", 66, 120, false},
    {"f10", 67, 121, false},
    {"f11", 68, 122, false},
    {"f12", 69, 123, false},
}};

// Expects lower-cased input; an empty string, a digit or an accented letter is no letter here.
bool isLetter(const QString& s) { return s.size() == 1 && s[0] >= QLatin1Char('a') && s[0] <= QLatin1Char('z'); }

[[noreturn]] void unknownPart(const QString& part) {
    throw ConfigError({ConfigError::Problem::unknownShortcutKey, "hotkey", {}, part.toStdString()},
                      "touche inconnue dans \"hotkey\" : " + part.toStdString());
}

}  // namespace

// Repeats collapse because the bits are or-ed: ctrl, ctrl, alt gives 3.
unsigned HotkeyRegistration::modifierBits() const {
    unsigned bits = 0;
    for (ShortcutModifier m : modifiers) {
        switch (m) {
        case ShortcutModifier::ctrl: bits |= 2; break;
        case ShortcutModifier::alt: bits |= 1; break;
        case ShortcutModifier::shift: bits |= 4; break;
        case ShortcutModifier::win: bits |= 8; break;
        }
    }
    return bits;
}

// Upper case is accepted, but spaces are not trimmed. An empty text still splits into one empty
// part, so last() is valid and the failure is the ordinary unknown-key error.
HotkeyRegistration Shortcut::parse(const QString& text) {
    const QStringList parts = text.toLower().split(QLatin1Char('+'));
    HotkeyRegistration r;
    const QString& key = parts.last();
    if (isLetter(key)) {
        // For "x" the offset is 23, giving usage 27 and virtual key 88.
        const int offset = key[0].unicode() - 'a';
        r.usage = 4 + offset;
        r.virtualKey = static_cast<std::uint16_t>('A' + offset);
    } else {
        const NamedKey* found = nullptr;
        for (const NamedKey& k : namedKeys)
            if (key == QLatin1String(k.text)) found = &k;
        // Does not return when nothing matched, so `found` can be dereferenced below.
        if (!found) unknownPart(key);
        r.usage = found->usage;
        r.virtualKey = found->virtualKey;
    }
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString& m = parts[i];
        if (m == u"ctrl")
            r.modifiers.push_back(ShortcutModifier::ctrl);
        else if (m == u"alt")
            r.modifiers.push_back(ShortcutModifier::alt);
        else if (m == u"shift")
            r.modifiers.push_back(ShortcutModifier::shift);
        else if (m == u"win")
            r.modifiers.push_back(ShortcutModifier::win);
        else
            unknownPart(m);
    }
    // Differs at each call, even for the same text: two registrations cannot be compared by id.
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return r;
}

bool Shortcut::isFree(const QString& text, HotkeyService& hotkeys) {
    const HotkeyRegistration r = parse(text);
    return isShortcutFree(hotkeys, r.modifierBits(), r.virtualKey);
}

// Expects the lower-case form; parts are not checked, and those without a translation only get a
// capital: "f5" becomes "F5".
QString Shortcut::label(const QString& text) {
    const AppLocalizations& t = tr();
    QStringList parts = text.split(QLatin1Char('+'));
    for (QString& part : parts) {
        if (part == u"space")
            part = t.keySpace();
        else if (part == u"ctrl")
            part = t.keyCtrl();
        else if (part == u"shift")
            part = t.keyShift();
        else if (!part.isEmpty())
            part = part.left(1).toUpper() + part.mid(1);
    }
    return parts.join(QLatin1Char('+'));
}

std::optional<QString> Shortcut::fromKeyDown(const QString& logicalKey, std::uint32_t physicalKey, bool alt, bool ctrl,
                                             bool shift, bool win) {
    const QString lower = logicalKey.toLower();
    QString key;
    bool needsModifier = true;
    // Letters go by label, not position: the key labelled "a" yields "a" wherever the layout puts
    // it.
    if (isLetter(lower)) {
        key = lower;
    } else {
        for (const NamedKey& k : namedKeys) {
            if (k.usage == physicalKey) {
                key = QLatin1String(k.text);
                needsModifier = k.needsModifier;
                break;
            }
        }
        if (key.isEmpty()) return std::nullopt;
    }
    // Shift alone does not count: shift+x is refused, shift+f5 passes.
    if (needsModifier && !(ctrl || alt || win)) return std::nullopt;
    // Alt+Shift switches keyboards on some systems, so it is refused with any key, even F5; adding
    // Ctrl or Windows makes it acceptable.
    if (alt && shift && !ctrl && !win) return std::nullopt;
    QStringList parts;
    // The fixed order gives one combination one text, whatever order the keys were pressed in.
    if (ctrl) parts << QStringLiteral("ctrl");
    if (alt) parts << QStringLiteral("alt");
    if (shift) parts << QStringLiteral("shift");
    if (win) parts << QStringLiteral("win");
    parts << key;
    return parts.join(QLatin1Char('+'));
}

std::optional<QString> Shortcut::fromKeyEvent(const QKeyEvent& event) {
    const int key = event.key();
    QString logical;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) logical = QChar(QLatin1Char(char('a' + (key - Qt::Key_A))));
    // Stays 0 for keys that cannot be shortcuts, which fromKeyDown then turns into none.
    std::uint32_t physical = 0;
    if (key == Qt::Key_Space)
        physical = 44;
    else if (key == Qt::Key_Insert)
        physical = 73;
    else if (key == Qt::Key_Pause)
        physical = 72;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        physical = 58 + (key - Qt::Key_F1);
    const Qt::KeyboardModifiers m = event.modifiers();
    return fromKeyDown(logical, physical, m & Qt::AltModifier, m & Qt::ControlModifier, m & Qt::ShiftModifier,
                       m & Qt::MetaModifier);
}

std::optional<QString> Shortcut::fromVirtualKey(unsigned modifiers, std::uint16_t virtualKey) {
    // Letter keys carry the letter of the layout as their code on Windows; the others are found
    // by their code.
    QString logical;
    if (virtualKey >= 'A' && virtualKey <= 'Z') logical = QChar(QLatin1Char(char('a' + (virtualKey - 'A'))));
    std::uint32_t physical = 0;
    // Code 116 finds usage 62, which fromKeyDown looks up again as "f5"; the detour keeps the
    // modifier rules in one place.
    for (const NamedKey& k : namedKeys)
        if (k.virtualKey == virtualKey) physical = k.usage;
    return fromKeyDown(logical, physical, modifiers & mod::alt, modifiers & mod::control, modifiers & mod::shift,
                       modifiers & mod::win);
}

}  // namespace orvane
