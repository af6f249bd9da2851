/*
 * Holds the text apart from the other formats and moves the counter at each successful change. A
 * refused write returns before touching anything, so content and counter stay as they were.
 */
#include "platform/fake/fake_clipboard.h"

#include "platform/platform_error.h"

namespace orvane {

std::optional<std::string> FakeClipboard::text() {
    ++reads;
    // Shared with content(): with busyReads at 2, the next two reads of either kind throw and the
    // third answers, while reads counts all three.
    if (busyReads > 0) {
        --busyReads;
        throw ClipboardBusy();
    }
    return heldText;
}

Future<void> FakeClipboard::setText(const std::string& text) {
    if (failWrites)
        return Future<void>::failed(
            std::make_exception_ptr(PlatformError(PlatformError::Kind::clipboardUnusable, "clipboard write refused")));
    written.push_back(text);
    heldText = text;
    // New text replaces the whole clipboard, so an image held before is gone.
    others.clear();
    ++sequence;
    return Future<void>::ready();
}

ClipboardContent FakeClipboard::content() {
    ++reads;
    if (busyReads > 0) {
        --busyReads;
        throw ClipboardBusy();
    }
    ClipboardContent content;
    // setContent recognises the text by this same name, so what is read here can be put back
    // unchanged.
    if (heldText) content.formats.push_back({"text", 0, "", 8, *heldText});
    content.formats.insert(content.formats.end(), others.begin(), others.end());
    return content;
}

Future<void> FakeClipboard::setContent(const ClipboardContent& content) {
    if (failWrites)
        return Future<void>::failed(
            std::make_exception_ptr(PlatformError(PlatformError::Kind::clipboardUnusable, "clipboard write refused")));
    // Starts from nothing, so content without a text format leaves no text held.
    heldText.reset();
    others.clear();
    for (const ClipboardContent::Format& format : content.formats) {
        if (format.name == "text")
            heldText = format.data;
        else
            others.push_back(format);
    }
    ++restored;
    ++sequence;
    return Future<void>::ready();
}

void FakeClipboard::setExternally(std::optional<std::string> text) {
    heldText = std::move(text);
    others.clear();
    ++sequence;
}

}  // namespace orvane
