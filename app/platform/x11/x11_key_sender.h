#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_sender.h"

class QTimer;

namespace orvane {

class FocusProbe;
class X11Display;

// Synthetic keys through the XTEST extension. Characters the layout has are typed with their
// own keys (and Shift); the ones it lacks are bound to spare keycodes.
//
// A client looks a keycode up in the mapping it holds when it handles the key event, not
// when the event was made: rebinding a keycode while the target still has unhandled events
// for it changes or loses those characters (a browser handling a long text lags by hundreds
// of keys). So the spare keycodes form a pool: every missing character of a text is bound at
// once, the bindings are kept across texts, and a keycode is rebound or released only after
// the target has handled every event sent before. The target confirms that by answering a
// _NET_WM_PING: it answers in the order of its events, after the keys before it. Targets
// that do not answer pings get fixed waits instead.
class X11KeySender : public KeySender {
public:
    X11KeySender();
    ~X11KeySender() override;

    void send(const std::vector<KeyEvent>& events) override;
    bool isKeyDown(std::uint16_t virtualKey) override;
    // X11 has no foreground lock: nothing to allow.
    void allowAnyForegroundWindow() override {}
    // From the class of the focused window: terminals take Ctrl+Shift+V, except those of the
    // xterm family, whose paste keys read the primary selection, not the clipboard.
    PasteKey pasteKey() override;
    static PasteKey pasteKeyOfClass(const std::string& instance, const std::string& windowClass);

    // How many keysyms are bound to spare keycodes right now (for tests).
    std::size_t boundCount() const { return m_bound.size(); }

private:
    X11Display& display();
    // The keysyms bound by us that are still bound as we left them; the others are forgotten.
    void _checkBindings();
    // Binds `keysyms` (absent from the layout) to free or reclaimable spare keycodes, as
    // many as fit; one mapping change per run of adjacent keycodes.
    void _bind(const std::vector<unsigned long>& keysyms, const std::vector<unsigned long>& keep);
    // Waits until the target has handled every event sent so far, up to `limit`. False when
    // it could not be confirmed (the target does not answer pings, or answered too late).
    bool _confirm(std::chrono::milliseconds limit);
    // Sends a ping to the target; false when it does not take pings.
    bool _ping();
    // Whether the answer to the last ping arrived; waits up to `limit` for it.
    bool _pong(std::chrono::milliseconds limit);
    // Unbinds every keysym bound by us, once the target confirmed or a fixed wait passed.
    void _releaseWhenRead();
    // Lets the target handle every key sent so far, then leaves it without input for a moment.
    void _quiet(std::chrono::milliseconds quiet);
    // Waits until the focused field shows `tail` right before its caret, up to `limit`;
    // returns at once when the field's text cannot be read.
    void _untilShown(const std::u32string& tail, std::chrono::milliseconds limit);
    void _release();

    std::unique_ptr<X11Display> m_display;
    std::map<unsigned long, unsigned char> m_bound;    // keysym → keycode
    std::map<unsigned char, std::uint64_t> m_lastUse;  // keycode → order of its last use
    std::uint64_t m_uses = 0;
    unsigned long m_target = 0;  // the window that received the keys (0: unknown)
    bool m_targetPings = false;
    bool m_targetCollects = false;              // inserts typed characters late (LibreOffice)
    bool m_targetAnswered = false;              // it answered a ping at least once
    bool m_targetReadable = true;               // its field's text could be read (or was not yet tried)
    std::unique_ptr<FocusProbe> m_fieldReader;  // made for the first target that collects
    long m_pingToken = 0;
    bool m_pingOpen = false;  // a ping sent, its answer not yet seen
    std::chrono::steady_clock::time_point m_lastSend;
    std::size_t m_lastCount = 0;  // key actions of the last send
    std::unique_ptr<QTimer> m_releaseTimer;
};

}  // namespace orvane
