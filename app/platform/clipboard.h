#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/future.h"
#include "platform/clipboard_content.h"

namespace orvane {

// The system clipboard: text (UTF-8) for what this program puts there, and every format
// of what the user had there, so that it can be put back.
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

    // Every format the clipboard holds whose data can be copied, with its bytes; empty when
    // the clipboard is empty or its owner is gone. Formats that cannot be copied (Windows
    // GDI handles, which the system derives again from the formats that are kept) or that
    // the owner does not deliver within the time allowed are left out. Throws like `text`.
    virtual ClipboardContent content() = 0;

    // Puts back what `content` read, every format with its own bytes. Completes and fails
    // like `setText`; a format the system refuses fails it after the others are placed.
    virtual Future<void> setContent(const ClipboardContent& content) = 0;

    // A counter that changes whenever the clipboard's content changes, by any application
    // (GetClipboardSequenceNumber). Only differences are meaningful.
    virtual std::uint32_t sequenceNumber() = 0;

    // How many times the application that had the keyboard focus when this process placed
    // its content has read it (a request for its data, not for the list of formats); none
    // where the system does not tell who reads. Only differences are meaningful.
    virtual std::optional<std::uint32_t> placedReads() { return std::nullopt; }
};

}  // namespace orvane
