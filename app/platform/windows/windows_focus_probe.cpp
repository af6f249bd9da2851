#include "platform/windows/windows_focus_probe.h"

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

std::optional<bool> valueReadOnly(uia::IUIAutomationElement& element) {
    ComPtr<uia::IUIAutomationValuePattern> pattern;
    check(element.GetCurrentPatternAs(uia::valuePatternId, uia::IID_IUIAutomationValuePattern, pattern.putVoid()));
    if (!pattern) return std::nullopt;
    BOOL readOnly = FALSE;
    check(pattern->get_CurrentIsReadOnly(&readOnly));
    return readOnly != FALSE;
}

std::optional<bool> caretReadOnly(uia::IUIAutomationElement& element) {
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
    return value.get().boolVal != VARIANT_FALSE;
}

// The whole text of a writable field with a Value pattern, for telling afterwards whether an
// insertion arrived; none when the pattern does not give it. A failure here only leaves the
// field unchecked, unlike the reads that classify the element.
std::optional<FieldText> valueText(uia::IUIAutomationElement& element) {
    ComPtr<uia::IUIAutomationValuePattern> pattern;
    if (FAILED(
            element.GetCurrentPatternAs(uia::valuePatternId, uia::IID_IUIAutomationValuePattern, pattern.putVoid())) ||
        !pattern)
        return std::nullopt;
    BSTR value = nullptr;
    if (FAILED(pattern->get_CurrentValue(&value))) {
        SysFreeString(value);
        return std::nullopt;
    }
    const std::wstring text(value ? value : L"", value ? SysStringLen(value) : 0);
    SysFreeString(value);
    FieldText field;
    field.length = long(text.size());
    field.nearCaret = toUtf8(text.size() > std::size_t(FieldText::wholeLimit)
                                 ? text.substr(text.size() - std::size_t(FieldText::wholeLimit))
                                 : text);
    return field;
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
        reading.valueReadOnly = valueReadOnly(*element);
        reading.caretReadOnly = caretReadOnly(*element);
        reading.singleLine = reading.controlType == editControlType && focusIsSingleLineEdit();
        if (reading.valueReadOnly == false) reading.text = valueText(*element);
        return reading;
    } catch (const UiaFailed&) {
        return std::nullopt;
    }
}

}  // namespace orvane
