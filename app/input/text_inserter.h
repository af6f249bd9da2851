#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/future.h"
#include "platform/clipboard_content.h"
#include "platform/key_event.h"

namespace orvane {

class Clipboard;
class KeySender;

// Puts text into whatever application has the keyboard focus, through the input queue and
// the clipboard only, and reads the text selected there. Holds nothing but the two
// services it works through, which must outlive it and its restoration timers (400 ms).
class TextInserter {
public:
    TextInserter(KeySender& keys, Clipboard& clipboard) : m_keys(keys), m_clipboard(clipboard) {}

    // Puts `text` on the clipboard and presses Ctrl+V. Completes when the keys are sent.
    // Whatever the clipboard held before (text, a picture, rich text, files, in every
    // format) is put back 400 ms later (not awaited; a failure then is ignored); an empty
    // clipboard is left holding `text`. Fails when the clipboard cannot be read or written.
    Future<void> paste(const QString& text);

    // Sends the text as Unicode key presses, one per UTF-16 unit (surrogate halves
    // included), with one Return per line break (CR LF counts as one).
    void type(const QString& text);

    // Presses Ctrl+C and returns the text it put on the clipboard, "" when the application
    // did not react within about 1.5 s (the clipboard is then left alone). What the user's
    // clipboard held is put back afterwards, every format. Fails when the clipboard stays
    // busy.
    Future<QString> copySelection();

    // Completes when none of Ctrl, Alt, Shift and the Windows keys is down, or after
    // about 2 s (100 checks, 20 ms apart).
    Future<void> waitForModifiersReleased();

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

    static constexpr int restoreDelayMs = 400;

private:
    // The clipboard's text or whole content, retried while another application holds it
    // open: five attempts 40 ms apart, the fifth failure passed on.
    Future<std::optional<QString>> clipboardText();
    Future<ClipboardContent> clipboardContent();
    // Awaits the clipboard write of `text`.
    Future<void> setClipboard(const QString& text);

    KeySender& m_keys;
    Clipboard& m_clipboard;
};

}  // namespace orvane
