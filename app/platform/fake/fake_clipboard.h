#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace orvane {

// An in-memory clipboard for tests. It can play a clipboard held busy by another
// application for a number of reads (of text or content), and records every text it was
// given.
class FakeClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    Future<void> setText(const std::string& text) override;
    // The text is the format named "text"; `others` holds the rest (an image, say).
    ClipboardContent content() override;
    Future<void> setContent(const ClipboardContent& content) override;
    std::uint32_t sequenceNumber() override { return sequence; }
    std::optional<std::uint32_t> placedReads() override { return focusedReads; }

    // What another application does: replaces the content and moves the counter.
    void setExternally(std::optional<std::string> text);

    std::optional<std::string> heldText;           // none: no text (empty, an image...)
    std::vector<ClipboardContent::Format> others;  // formats besides the text
    std::uint32_t sequence = 1;
    std::optional<std::uint32_t> focusedReads;  // none: plays a system that does not tell
    int busyReads = 0;                          // the next this many reads throw ClipboardBusy
    bool failWrites = false;                    // setText fails with PlatformError
    int reads = 0;
    std::vector<std::string> written;  // every setText, in order
    int restored = 0;                  // setContent calls
};

}  // namespace orvane
