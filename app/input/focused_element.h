#pragma once

// Plain C++ only: the Windows layer builds this file without Qt.

#include <optional>
#include <string>

#include "input/focus_kind.h"
#include "platform/field_text.h"

namespace orvane {

class FocusProbe;

// The element that has the keyboard focus in the application in front, as the
// accessibility layer describes it. Immutable.
class FocusedElement {
public:
    // UI Automation control type identifiers.
    static constexpr int edit = 50004;
    static constexpr int document = 50030;

    FocusedElement(int controlType, std::optional<bool> valueReadOnly, std::optional<bool> caretReadOnly,
                   std::string processName, bool own, bool singleLine = false,
                   std::optional<FieldText> text = std::nullopt);

    // The fixed description of this program's own window in front.
    static FocusedElement ownWindow();
    // The fixed description of no window having the keyboard focus: `notText`, for the
    // text would go nowhere.
    static FocusedElement noWindow();

    // Probes the focused element; none when none could be obtained or the accessibility
    // layer failed. `own` is true when the element's process has this program's file name.
    static std::optional<FocusedElement> read(FocusProbe& probe);

    int controlType() const { return m_controlType; }
    std::optional<bool> valueReadOnly() const { return m_valueReadOnly; }
    std::optional<bool> caretReadOnly() const { return m_caretReadOnly; }
    const std::string& processName() const { return m_processName; }
    bool own() const { return m_own; }
    // A field that takes one line only: a line break typed there would press Return, which
    // submits forms; it gets a space instead (see TextInserter::forSingleLine).
    bool singleLine() const { return m_singleLine; }
    // Its text around the caret when it was read; none where the text cannot be read.
    const std::optional<FieldText>& text() const { return m_text; }

    FocusKind kind() const;

    // One line for the journal, e.g. "text type=50004 valeur=modifiable curseur=- notepad.exe".
    std::string toString() const;

    // Whether a control of this type never takes text (buttons, lists, menus...).
    static bool neverTakesText(int controlType);

    friend bool operator==(const FocusedElement&, const FocusedElement&) = default;

private:
    int m_controlType;
    std::optional<bool> m_valueReadOnly;
    std::optional<bool> m_caretReadOnly;
    std::string m_processName;
    bool m_own;
    bool m_singleLine;
    bool m_noWindow = false;
    std::optional<FieldText> m_text;
};

}  // namespace orvane
