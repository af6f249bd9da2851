#pragma once

#include "platform/fake/fake_audio_recorder.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_focus_probe.h"
#include "platform/fake/fake_foreground_window.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_idle_clock.h"
#include "platform/fake/fake_instance_lock.h"
#include "platform/fake/fake_key_sender.h"
#include "platform/fake/fake_panel_window.h"
#include "platform/fake/fake_sound_output.h"
#include "platform/fake/fake_web_browser.h"
#include "platform/platform.h"

namespace orvane {

// A Platform made of fakes, with typed access to each one for the test. The Platform owns
// them; the pointers stay valid while it lives.
struct FakePlatform {
    Platform platform;
    FakeKeySender* keys;
    FakeClipboard* clipboard;
    FakeFocusProbe* focus;
    FakeForegroundWindow* foreground;
    FakeHotkeyService* hotkeys;
    FakeInstanceLock* instanceLock;
    FakePanelWindow* panelWindow;
    FakeIdleClock* idle;
    FakeSoundOutput* sound;
    FakeAudioRecorder* recorder;
    FakeWebBrowser* browser;

    FakePlatform();
};

}  // namespace orvane
