#pragma once

#include <QAbstractNativeEventFilter>

namespace orvane {

class WindowsHotkeys;

// Hands the WM_HOTKEY messages that Qt's event loop takes from the thread's queue to
// WindowsHotkeys (Qt build on Windows only).
class HotkeyEventFilter : public QAbstractNativeEventFilter {
public:
    explicit HotkeyEventFilter(WindowsHotkeys& hotkeys) : m_hotkeys(hotkeys) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WindowsHotkeys& m_hotkeys;
};

}  // namespace orvane
