#pragma once

#include <QAbstractNativeEventFilter>

namespace orvane {

class WindowsHotkeyService;

// Hands the WM_HOTKEY messages that Qt's event loop takes from the thread's queue to the
// hotkey service (Qt build on Windows only). Installed on the application for its lifetime.
class HotkeyEventFilter : public QAbstractNativeEventFilter {
public:
    explicit HotkeyEventFilter(WindowsHotkeyService& hotkeys);
    ~HotkeyEventFilter() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WindowsHotkeyService& m_hotkeys;
};

}  // namespace orvane
