#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/future.h"

namespace orvane {

// The system clipboard, plain text only. Texts are UTF-8.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard's text; none when it holds no text (empty, an image, an owner that is
    // gone). Throws ClipboardBusy when another application holds the clipboard open (the
    // caller may retry), PlatformError for other failures.
    virtual std::optional<std::string> text() = 0;

    // Puts `text` on the clipboard. Completes once other applications can read it; fails
    // with PlatformError (or ClipboardBusy) when it cannot be placed. On systems where the
    // owner serves the content, this process keeps serving it until another owner comes.
    virtual Future<void> setText(const std::string& text) = 0;

    // A counter that changes whenever the clipboard's content changes, by any application
    // (GetClipboardSequenceNumber). Only differences are meaningful.
    virtual std::uint32_t sequenceNumber() = 0;
};

}  // namespace orvane
