#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/future.h"
#include "platform/clipboard_content.h"
#include "platform/key_event.h"

namespace orvane {

class Clipboard;
class KeySender;

// Puts text into whatever application has the keyboard focus, through the input queue and
// the clipboard only, and reads the text selected there. Works through two services, which
// must outlive it; a putting back of the clipboard still waiting for the application's read
// when it goes is given up (keep it as long as the clipboard should come back).
class TextInserter {
public:
    TextInserter(KeySender& keys, Clipboard& clipboard);
    ~TextInserter();

    // Puts `text` on the clipboard and presses the application's paste key (Ctrl+V;
    // Ctrl+Shift+V in a terminal; where no key pastes the clipboard, the text is typed).
    // Completes when the keys are sent.
    // Whatever the clipboard held before (text, a picture, rich text, files, in every
    // format) is put back once the application in front has read the pasted text (not
    // awaited; a failure then is ignored), unless someone else has put something on the
    // clipboard meanwhile; an empty clipboard is left holding `text`. A paste or a copy
    // that comes while the previous paste is still unread waits for that read first, so the
    // application gets every text once and the user's own content is what comes back in the
    // end. Fails when the clipboard cannot be read or written.
    Future<void> paste(QString text);

    // Completes `afterFirstReadMs` after the application in front has first read the text of
    // the last paste, as far as the system tells; at the read limit when it never reads; at
    // once where the system does not tell or no paste is waiting. Until then that application
    // may be waiting for this process to hand it the text: a synchronous question to it (its
    // accessibility tree) would hold up the very paste it asks about.
    Future<void> untilPasteRead();
    static constexpr int afterFirstReadMs = 50;

    // Sends the text as Unicode key presses, one per UTF-16 unit (surrogate halves
    // included), with one Return per line break (CR LF counts as one).
    void type(const QString& text);

    // Presses Ctrl+C and returns the text it put on the clipboard, "" when the application
    // did not react within about 1.5 s (the clipboard is then left alone). What the user's
    // clipboard held is put back afterwards, every format. Fails when the clipboard stays
    // busy.
    Future<QString> copySelection();

    // Completes when none of Ctrl, Alt, Shift and the Windows keys is down, nor the key of
    // the shortcut last pressed, or after about 2 s. While a shortcut's key is held, the
    // keys sent would combine with it or, where the system holds the keyboard for the
    // shortcut until its key is let go (X11), never reach the application at all.
    // The first checks come 2 ms apart, so that a text that is ready while the shortcut is
    // still going up follows its release closely; after 100 ms, 20 ms apart.
    Future<void> waitForModifiersReleased();
    static constexpr int quickKeyChecks = 50;
    static constexpr int slowKeyChecks = 95;

    // The key (virtual-key code) of the shortcut that has just been pressed: the waits for
    // held keys wait for it too, until it has been seen released.
    void shortcutPressed(std::uint16_t virtualKey) { m_shortcutKey = virtualKey; }

    // Presses and releases a key bound to nothing, so that releasing an Alt shortcut does
    // not open the menu bar of the application in front.
    void keepMenuBarClosed();

    // Lets the process about to be started bring its window to the front.
    void allowNextWindowInFront();

    // The text as it may go into a field that takes one line only: every line break (CR LF,
    // LF, CR, U+2028, U+2029) becomes one space, as browsers do when pasting into such a
    // field. Typed or pasted there as is, a line break would press Return and submit the
    // form around the field, losing the lines after it.
    static QString forSingleLine(const QString& text);

    // The key events `type` sends for `text`.
    static std::vector<KeyEvent> typingEvents(const QString& text);

    // How long the pasted text stays on the clipboard. Where the system tells who reads it,
    // until the application in front has read it and asked for nothing more for
    // `afterReadMs`, or for `readLimitMs` when it never reads; elsewhere `restoreDelayMs`.
    // Chromium reads a pasted text twice: once at the key, in its window's process, then
    // when the page runs the paste, which on a busy machine can take hundreds of ms more.
    static constexpr int restoreDelayMs = 400;
    static constexpr int readLimitMs = 5000;
    static constexpr int afterReadMs = 500;

private:
    struct Pasted;

    // Ends the wait of the last paste and hands over what it set aside, unless another
    // application has replaced the pasted text since (then that is the user's content).
    std::optional<ClipboardContent> takeSetAside();

    // The clipboard's text or whole content, retried while another application holds it
    // open: five attempts 40 ms apart, the fifth failure passed on.
    Future<std::optional<QString>> clipboardText();
    Future<ClipboardContent> clipboardContent();
    // Awaits the clipboard write of `text`.
    Future<void> setClipboard(const QString& text);

    KeySender& m_keys;
    Clipboard& m_clipboard;
    // Shared with the wait that puts the clipboard back, which may outlive this object.
    std::shared_ptr<Pasted> m_pasted;
    std::optional<std::uint16_t> m_shortcutKey;
};

}  // namespace orvane
