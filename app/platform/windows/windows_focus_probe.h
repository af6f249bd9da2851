#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/focus_probe.h"
#include "platform/windows/com_apartment.h"
#include "platform/windows/com_ptr.h"
#include "platform/windows/ui_automation.h"

namespace orvane {

// Asks UI Automation (IUIAutomation2 of CUIAutomation8, with 500 ms connection and transaction
// time-outs) for the focused element of the foreground application.
class WindowsFocusProbe : public FocusProbe {
public:
    using Factory = std::function<ComPtr<uia::IUIAutomation2>()>;

    static constexpr DWORD timeoutMs = 500;

    // `factory` makes the automation object; by default CoCreateInstance of CUIAutomation8.
    explicit WindowsFocusProbe(Factory factory = {});

    // None when no focused element could be obtained or UI Automation reported an error. When
    // the foreground window is this process's own, `ownWindow`, and when there is none or the
    // shell's desktop or taskbar is in front, `noWindow`, both without asking UI Automation.
    std::optional<RawFocus> read() override;
    std::string ownProcessName() override;

    static ComPtr<uia::IUIAutomation2> createAutomation();

private:
    ComApartment m_apartment;
    Factory m_factory;
    ComPtr<uia::IUIAutomation2> m_automation;
};

}  // namespace orvane
