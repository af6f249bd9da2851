#include "platform/windows/hotkey_event_filter.h"

#include <windows.h>

#include <QCoreApplication>

#include "platform/windows/windows_hotkey_service.h"

namespace orvane {

HotkeyEventFilter::HotkeyEventFilter(WindowsHotkeyService& hotkeys) : m_hotkeys(hotkeys) {
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

HotkeyEventFilter::~HotkeyEventFilter() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool HotkeyEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    // Thread messages such as a window-less WM_HOTKEY come as "windows_dispatcher_MSG",
    // window messages as "windows_generic_MSG"; both carry a MSG.
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG") return false;
    if (!m_hotkeys.handleMessage(*static_cast<MSG*>(message))) return false;
    if (result) *result = 0;
    return true;
}

}  // namespace orvane
