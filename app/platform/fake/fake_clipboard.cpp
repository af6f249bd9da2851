#include "platform/fake/fake_clipboard.h"

#include "platform/platform_error.h"

namespace orvane {

std::optional<std::string> FakeClipboard::text() {
    ++reads;
    if (busyReads > 0) {
        --busyReads;
        throw ClipboardBusy();
    }
    return content;
}

Future<void> FakeClipboard::setText(const std::string& text) {
    if (failWrites) return Future<void>::failed(std::make_exception_ptr(PlatformError("clipboard write refused")));
    written.push_back(text);
    content = text;
    ++sequence;
    return Future<void>::ready();
}

void FakeClipboard::setExternally(std::optional<std::string> text) {
    content = std::move(text);
    ++sequence;
}

}  // namespace orvane
