#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/windows/com_apartment.h"
#include "platform/windows/com_ptr.h"
#include "platform/windows/ui_automation.h"

namespace orvane {

// What UI Automation tells about the element that has the keyboard focus.
struct WindowsFocusReading {
    int controlType = 0;
    std::optional<bool> valueReadOnly;
    std::optional<bool> caretReadOnly;
    std::wstring processName;
    bool own = false;
};

// Asks UI Automation (IUIAutomation2 of CUIAutomation8, with 500 ms connection and transaction
// time-outs) for the focused element of the foreground application.
class WindowsFocusProbe {
public:
    using Factory = std::function<ComPtr<uia::IUIAutomation2>()>;

    static constexpr DWORD timeoutMs = 500;

    // `factory` makes the automation object; by default CoCreateInstance of CUIAutomation8.
    explicit WindowsFocusProbe(Factory factory = {});

    // None when no focused element could be obtained or UI Automation reported an error. When
    // the foreground window is this process's own, the fixed own description, without asking
    // UI Automation.
    std::optional<WindowsFocusReading> read();

    static ComPtr<uia::IUIAutomation2> createAutomation();

private:
    ComApartment m_apartment;
    Factory m_factory;
    ComPtr<uia::IUIAutomation2> m_automation;
};

}  // namespace orvane
