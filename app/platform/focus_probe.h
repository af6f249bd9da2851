#pragma once

#include <optional>
#include <string>

#include "platform/field_text.h"

namespace orvane {

// What the accessibility layer says about the element that has the keyboard focus, before
// any classification. Control types are UI Automation control type identifiers (50000
// Button, 50004 Edit, 50030 Document, ...); systems with other role names map onto them.
struct RawFocus {
    // The foreground window belongs to this very process: nothing else was read.
    bool ownWindow = false;
    int controlType = 0;
    // The Value pattern's read-only flag; none without a Value pattern.
    std::optional<bool> valueReadOnly;
    // The read-only attribute of the text at the caret or selection; none when unavailable.
    std::optional<bool> caretReadOnly;
    // Lower-case file name of the executable owning the element ("" when unreadable).
    std::string processName;
    // The element takes one line of text only, as the platform reports it (AT-SPI's
    // SINGLE_LINE state; an edit control without the multi-line style). False when unknown.
    bool singleLine = false;
    // No window has the keyboard focus (nothing in front, the empty desktop, the taskbar):
    // keys sent now would reach no application. Nothing else was read.
    bool noWindow = false;
    // The element's text around the caret, where its text can be read (AT-SPI's Text
    // interface, UI Automation's Value or Text pattern); none elsewhere, and for a terminal,
    // whose text is its screen rather than a field.
    std::optional<FieldText> text = std::nullopt;
};

// Asks the accessibility layer for the focused element of the foreground application.
class FocusProbe {
public:
    virtual ~FocusProbe() = default;

    // Synchronous, bounded to about 500 ms per call into the foreground application.
    // None when no focused element could be obtained or the accessibility layer failed
    // (including no accessibility at all), though a window has the focus; `noWindow` when
    // none has. Never throws for those cases.
    virtual std::optional<RawFocus> read() = 0;

    // Lower-case file name of this program's own executable, as `processName` would give it.
    virtual std::string ownProcessName() = 0;
};

}  // namespace orvane
