#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace orvane {

// An in-memory clipboard for tests. It can play a clipboard held busy by another
// application for a number of reads, and records every text it was given.
class FakeClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    Future<void> setText(const std::string& text) override;
    std::uint32_t sequenceNumber() override { return sequence; }

    // What another application does: replaces the content and moves the counter.
    void setExternally(std::optional<std::string> text);

    std::optional<std::string> content;  // none: no text (empty, an image...)
    std::uint32_t sequence = 1;
    int busyReads = 0;        // the next this many reads throw ClipboardBusy
    bool failWrites = false;  // setText fails with PlatformError
    int reads = 0;
    std::vector<std::string> written;  // every setText, in order
};

}  // namespace orvane
