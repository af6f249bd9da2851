// The Windows platform of the Qt build: the Win32 implementations, with the hotkey service
// fed by a native event filter on Qt's event loop.
#include "platform/platform.h"
#include "platform/windows/hotkey_event_filter.h"
#include "platform/windows/windows_audio_recorder.h"
#include "platform/windows/windows_clipboard.h"
#include "platform/windows/windows_focus_probe.h"
#include "platform/windows/windows_foreground_window.h"
#include "platform/windows/windows_hotkey_service.h"
#include "platform/windows/windows_idle_clock.h"
#include "platform/windows/windows_instance_lock.h"
#include "platform/windows/windows_key_sender.h"
#include "platform/windows/windows_panel_window.h"
#include "platform/windows/windows_sound_output.h"
#include "platform/windows/windows_web_browser.h"

namespace orvane {
namespace {

class FilteredHotkeyService final : public WindowsHotkeyService {
    HotkeyEventFilter m_filter{*this};
};

}  // namespace

Platform createPlatform() {
    Platform p;
    p.keys = std::make_unique<WindowsKeySender>();
    p.clipboard = std::make_unique<WindowsClipboard>();
    p.focus = std::make_unique<WindowsFocusProbe>();
    p.foreground = std::make_unique<WindowsForegroundWindow>();
    p.hotkeys = std::make_unique<FilteredHotkeyService>();
    p.instanceLock = std::make_unique<WindowsInstanceLock>();
    // Qt names its window classes itself: the settings window is told by its exact title
    // and the window property with which the runner marks its windows.
    p.panelWindow = std::make_unique<WindowsPanelWindow>(L"", L"orvane");
    p.idle = std::make_unique<WindowsIdleClock>();
    p.sound = std::make_unique<WindowsSoundOutput>();
    p.recorder = std::make_unique<WindowsAudioRecorder>();
    p.browser = std::make_unique<WindowsWebBrowser>();
    return p;
}

}  // namespace orvane
