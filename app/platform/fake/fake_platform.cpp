/*
 * Builds the fakes, gives each to its slot in the Platform, and keeps typed pointers for the test.
 */
#include "platform/fake/fake_platform.h"

namespace orvane {

namespace {
template <class T, class I>
T* own(std::unique_ptr<I>& slot) {
    auto p = std::make_unique<T>();
    // Taken before the move, which leaves `p` null.
    T* raw = p.get();
    slot = std::move(p);
    return raw;
}
}  // namespace

// Relies on `platform` being declared before the pointers: members initialize in that order, so
// its slots exist when own fills them.
FakePlatform::FakePlatform()
    : keys(own<FakeKeySender>(platform.keys)),
      clipboard(own<FakeClipboard>(platform.clipboard)),
      focus(own<FakeFocusProbe>(platform.focus)),
      foreground(own<FakeForegroundWindow>(platform.foreground)),
      hotkeys(own<FakeHotkeyService>(platform.hotkeys)),
      instanceLock(own<FakeInstanceLock>(platform.instanceLock)),
      panelWindow(own<FakePanelWindow>(platform.panelWindow)),
      idle(own<FakeIdleClock>(platform.idle)),
      sound(own<FakeSoundOutput>(platform.sound)),
      recorder(own<FakeAudioRecorder>(platform.recorder)),
      browser(own<FakeWebBrowser>(platform.browser)) {}

}  // namespace orvane
