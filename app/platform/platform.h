#pragma once

#include <memory>

#include "platform/audio_recorder.h"
#include "platform/clipboard.h"
#include "platform/focus_probe.h"
#include "platform/foreground_window.h"
#include "platform/hotkey_service.h"
#include "platform/idle_clock.h"
#include "platform/instance_lock.h"
#include "platform/key_sender.h"
#include "platform/panel_window.h"
#include "platform/sound_output.h"
#include "platform/web_browser.h"

namespace orvane {

// Every operating-system capability the application uses, one object each.
struct Platform {
    std::unique_ptr<KeySender> keys;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<FocusProbe> focus;
    std::unique_ptr<ForegroundWindow> foreground;
    std::unique_ptr<HotkeyService> hotkeys;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<PanelWindow> panelWindow;
    std::unique_ptr<IdleClock> idle;
    std::unique_ptr<SoundOutput> sound;
    std::unique_ptr<AudioRecorder> recorder;
    std::unique_ptr<WebBrowser> browser;
};

// Creates the implementation of the platform this program was built for. Never fails:
// a facility that is missing (no display, no audio server, no accessibility) reports it
// when it is used, with the documented fallback or a PlatformError.
// On Linux it needs a Qt application object to exist (the X11 layer serves the clipboard
// and receives shortcut presses through Qt's event loop).
Platform createPlatform();

}  // namespace orvane
