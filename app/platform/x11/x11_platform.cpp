#include "platform/platform.h"
#include "platform/x11/atspi_focus_probe.h"
#include "platform/x11/flock_instance_lock.h"
#include "platform/x11/pulse_audio_recorder.h"
#include "platform/x11/qt_sound_output.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_foreground_window.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_idle_clock.h"
#include "platform/x11/x11_key_sender.h"
#include "platform/x11/x11_panel_window.h"
#include "platform/x11/xdg_web_browser.h"

namespace orvane {

Platform createPlatform() {
    Platform p;
    p.keys = std::make_unique<X11KeySender>();
    p.clipboard = std::make_unique<X11Clipboard>();
    p.focus = std::make_unique<AtspiFocusProbe>();
    p.foreground = std::make_unique<X11ForegroundWindow>();
    p.hotkeys = std::make_unique<X11HotkeyService>();
    p.instanceLock = std::make_unique<FlockInstanceLock>();
    p.panelWindow = std::make_unique<X11PanelWindow>();
    p.browser = std::make_unique<XdgWebBrowser>();
    p.idle = std::make_unique<X11IdleClock>();
    p.sound = std::make_unique<QtSoundOutput>();
    p.recorder = std::make_unique<PulseAudioRecorder>();
    return p;
}

}  // namespace orvane
