/*
 * Turns one reading of a focus probe into a value and judges from it whether text can be inserted.
 * read() builds the value, with fixed ones for no window and for the program's own window; kind()
 * then weighs the stored flags, ownership and control type without probing again. toString() puts
 * that verdict and its grounds on one line.
 */
#include "input/focused_element.h"

#include <algorithm>
#include <array>

#include "platform/focus_probe.h"

namespace orvane {

namespace {

// Button, CheckBox, Hyperlink, Image, ListItem, List, Menu, MenuBar, MenuItem, RadioButton,
// Tab, TabItem, ToolBar, Tree, TreeItem, Group, SplitButton, TitleBar.
constexpr std::array<int, 18> nonTextControls{50000, 50002, 50005, 50006, 50007, 50008, 50009, 50010, 50011,
                                              50013, 50018, 50019, 50021, 50023, 50024, 50026, 50031, 50037};

std::string flagText(std::optional<bool> flag) {
    if (!flag) return "-";
    return *flag ? "lecture" : "modifiable";
}

}  // namespace

FocusedElement::FocusedElement(int controlType, std::optional<bool> valueReadOnly, std::optional<bool> caretReadOnly,
                               std::string processName, bool own, bool singleLine, std::optional<FieldText> text)
    : m_controlType(controlType),
      m_valueReadOnly(valueReadOnly),
      m_caretReadOnly(caretReadOnly),
      m_processName(std::move(processName)),
      m_own(own),
      m_singleLine(singleLine),
      m_text(std::move(text)) {}

FocusedElement FocusedElement::ownWindow() { return FocusedElement(0, std::nullopt, std::nullopt, "orvane", true); }

FocusedElement FocusedElement::noWindow() {
    FocusedElement nowhere(0, std::nullopt, std::nullopt, "", false);
    nowhere.m_noWindow = true;
    return nowhere;
}

std::optional<FocusedElement> FocusedElement::read(FocusProbe& probe) {
    const std::optional<RawFocus> raw = probe.read();
    if (!raw) return std::nullopt;
    if (raw->noWindow) return noWindow();
    if (raw->ownWindow) return ownWindow();
    // Two empty names would compare equal, so an unnamed process is not taken for this program.
    const bool own = !raw->processName.empty() && raw->processName == probe.ownProcessName();
    return FocusedElement(raw->controlType, raw->valueReadOnly, raw->caretReadOnly, raw->processName, own,
                          raw->singleLine, raw->text);
}

bool FocusedElement::neverTakesText(int controlType) {
    return std::find(nonTextControls.begin(), nonTextControls.end(), controlType) != nonTextControls.end();
}

// The order decides: a flag that says writable outranks ownership and control type, so a Button
// (50000) whose value flag is false still gives text. An empty flag equals neither true nor false
// and falls through.
FocusKind FocusedElement::kind() const {
    if (m_noWindow) return FocusKind::notText;
    if (m_valueReadOnly == false) return FocusKind::text;
    if (m_caretReadOnly == false) return FocusKind::text;
    if (m_own) return FocusKind::notText;
    if (neverTakesText(m_controlType)) return FocusKind::notText;
    // Neither flag is false here, so this is true or empty. A document (50030) with only the caret
    // flag set to true gives notText; other types that get this far stay unknown even when
    // read-only.
    const std::optional<bool> readOnly = m_valueReadOnly ? m_valueReadOnly : m_caretReadOnly;
    if (readOnly == true && (m_controlType == edit || m_controlType == document)) return FocusKind::notText;
    return FocusKind::unknown;
}

std::string FocusedElement::toString() const {
    return focusKindName(kind()) + " type=" + std::to_string(m_controlType) + " valeur=" + flagText(m_valueReadOnly) +
           " curseur=" + flagText(m_caretReadOnly) + " " + m_processName;
}

}  // namespace orvane
