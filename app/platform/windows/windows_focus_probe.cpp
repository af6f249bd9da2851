#include "platform/windows/windows_focus_probe.h"

#include "platform/windows/bstr.h"
#include "platform/windows/variant.h"
#include "platform/windows/wide_string.h"
#include "platform/windows/windows_foreground_window.h"
#include "platform/windows/windows_process.h"

namespace orvane {
namespace {

// An error result of any UI Automation call ends the read with none; the RAII owners
// release what was obtained on the way out.
struct UiaFailed {};

void check(HRESULT hr) {
    if (FAILED(hr)) throw UiaFailed{};
}

// The texts read for the check after an insertion. A failure there only leaves the field
// unchecked, unlike the reads that classify the element.
FieldText lastPart(const std::wstring& text) {
    FieldText field;
    field.length = long(text.size());
    const std::size_t limit = std::size_t(FieldText::wholeLimit);
    field.nearCaret = toUtf8(text.size() > limit ? text.substr(text.size() - limit) : text);
    return field;
}

// The whole text of a field with a Value pattern.
std::optional<FieldText> valueText(uia::IUIAutomationValuePattern& pattern) {
    Bstr value;
    if (FAILED(pattern.get_CurrentValue(value.put()))) return std::nullopt;
    return lastPart(value.text());
}

// The text that ends where the selection `caret` starts, up to the window's length.
std::optional<FieldText> textBeforeCaret(uia::IUIAutomationTextRange& caret) {
    ComPtr<uia::IUIAutomationTextRange> before;
    if (FAILED(caret.Clone(before.put())) || !before) return std::nullopt;
    int moved = 0;
    if (FAILED(before->MoveEndpointByRange(uia::endpointEnd, &caret, uia::endpointStart)) ||
        FAILED(before->MoveEndpointByUnit(uia::endpointStart, uia::unitCharacter, -int(FieldText::window), &moved)))
        return std::nullopt;
    Bstr text;
    if (FAILED(before->GetText(int(FieldText::window), text.put()))) return std::nullopt;
    FieldText field;
    field.nearCaret = toUtf8(text.text());
    return field;
}

// The Value pattern's read-only flag, and where the field is writable its text into `text`.
std::optional<bool> valueReadOnly(uia::IUIAutomationElement& element, std::optional<FieldText>& text) {
    ComPtr<uia::IUIAutomationValuePattern> pattern;
    check(element.GetCurrentPatternAs(uia::valuePatternId, uia::IID_IUIAutomationValuePattern, pattern.putVoid()));
    if (!pattern) return std::nullopt;
    BOOL readOnly = FALSE;
    check(pattern->get_CurrentIsReadOnly(&readOnly));
    if (!readOnly) text = valueText(*pattern);
    return readOnly != FALSE;
}

// The read-only attribute at the caret, and where it is writable and `text` still empty, the
// text before the caret into it.
std::optional<bool> caretReadOnly(uia::IUIAutomationElement& element, std::optional<FieldText>& text) {
    ComPtr<uia::IUIAutomationTextPattern> pattern;
    check(element.GetCurrentPatternAs(uia::textPatternId, uia::IID_IUIAutomationTextPattern, pattern.putVoid()));
    if (!pattern) return std::nullopt;
    ComPtr<uia::IUIAutomationTextRangeArray> selection;
    check(pattern->GetSelection(selection.put()));
    if (!selection) return std::nullopt;
    int length = 0;
    check(selection->get_Length(&length));
    if (length <= 0) return std::nullopt;
    ComPtr<uia::IUIAutomationTextRange> range;
    check(selection->GetElement(0, range.put()));
    if (!range) return std::nullopt;
    Variant value;
    check(range->GetAttributeValue(uia::isReadOnlyAttributeId, value.put()));
    if (value.type() != VT_BOOL) return std::nullopt;
    const bool readOnly = value.get().boolVal != VARIANT_FALSE;
    if (!readOnly && !text) text = textBeforeCaret(*range);
    return readOnly;
}

constexpr int editControlType = 50004;

// The window holding the keyboard focus in the foreground thread is an edit control (plain
// or rich, superclasses included) without the multi-line style: Return there does not
// start a new line but activates the dialog's default button.
bool focusIsSingleLineEdit() {
    HWND front = GetForegroundWindow();
    if (!front) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info) || !info.hwndFocus) return false;
    wchar_t name[64] = {};
    if (RealGetWindowClassW(info.hwndFocus, name, 64) == 0) return false;
    const bool edit = _wcsicmp(name, L"Edit") == 0 || _wcsnicmp(name, L"RichEdit", 8) == 0;
    return edit && (GetWindowLongPtrW(info.hwndFocus, GWL_STYLE) & ES_MULTILINE) == 0;
}

}  // namespace

WindowsFocusProbe::WindowsFocusProbe(Factory factory)
    : m_factory(factory ? std::move(factory) : Factory(&WindowsFocusProbe::createAutomation)) {}

ComPtr<uia::IUIAutomation2> WindowsFocusProbe::createAutomation() {
    ComPtr<uia::IUIAutomation2> automation;
    if (FAILED(CoCreateInstance(uia::CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER, uia::IID_IUIAutomation2,
                                automation.putVoid())))
        return {};
    return automation;
}

std::string WindowsFocusProbe::ownProcessName() { return toUtf8(WindowsProcess::ownImageName()); }

std::optional<RawFocus> WindowsFocusProbe::read() {
    if (!WindowsForegroundWindow::applicationWindow()) {
        RawFocus nowhere;
        nowhere.noWindow = true;
        return nowhere;
    }
    if (WindowsProcess::foregroundProcessId() == GetCurrentProcessId()) {
        RawFocus own;
        own.ownWindow = true;
        return own;
    }

    if (!m_automation) {
        // Created on first use and kept; a failed creation is tried again at the next read.
        ComPtr<uia::IUIAutomation2> automation = m_factory();
        if (!automation) return std::nullopt;
        if (FAILED(automation->put_ConnectionTimeout(timeoutMs)) ||
            FAILED(automation->put_TransactionTimeout(timeoutMs)))
            return std::nullopt;
        m_automation = std::move(automation);
    }

    try {
        ComPtr<uia::IUIAutomationElement> element;
        check(m_automation->GetFocusedElement(element.put()));
        if (!element) return std::nullopt;
        RawFocus reading;
        int pid = 0;
        check(element->get_CurrentProcessId(&pid));
        reading.processName = toUtf8(WindowsProcess::imageName(DWORD(pid)));
        check(element->get_CurrentControlType(&reading.controlType));
        std::optional<FieldText> text;
        reading.valueReadOnly = valueReadOnly(*element, text);
        reading.caretReadOnly = caretReadOnly(*element, text);
        reading.singleLine = reading.controlType == editControlType && focusIsSingleLineEdit();
        // Read only where the element takes text (a Value read-only flag that is set with a
        // writable caret still takes it).
        if (reading.valueReadOnly == false || reading.caretReadOnly == false) reading.text = std::move(text);
        return reading;
    } catch (const UiaFailed&) {
        return std::nullopt;
    }
}

}  // namespace orvane
