#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace orvane {

class X11Selection;

// The CLIPBOARD selection. What is set here is served by this process, every target with its
// own bytes, until another client takes the selection; with no clipboard manager it
// vanishes when this process ends. Owner changes, ours included, are counted through XFixes.
class X11Clipboard : public Clipboard {
public:
    X11Clipboard();
    ~X11Clipboard() override;

    // The text in UTF-8, from UTF8_STRING, text/plain;charset=utf-8 or Latin-1 STRING.
    std::optional<std::string> text() override;
    // Serves the text as UTF8_STRING, TEXT, the text/plain types and, when Latin-1 can
    // hold it, STRING.
    Future<void> setText(const std::string& text) override;
    // Every target but those describing the transfer (TARGETS, TIMESTAMP, MULTIPLE...):
    // at most 2 s per target and 4 s in all, so that a stuck owner cannot hold a paste up.
    ClipboardContent content() override;
    Future<void> setContent(const ClipboardContent& content) override;
    std::uint32_t sequenceNumber() override;
    // Read requests from the client that had the focused window when the content was placed:
    // a clipboard manager copying every new content does not count as the application that
    // pastes, nor does an application the user turns to afterwards.
    std::optional<std::uint32_t> placedReads() override;

    static constexpr int targetTimeoutMs = 2000;
    static constexpr int contentTimeoutMs = 4000;

private:
    X11Selection& selection();

    struct Watch;
    std::unique_ptr<Watch> m_watch;
    std::unique_ptr<X11Selection> m_selection;
};

}  // namespace orvane
