#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace orvane {

// The CLIPBOARD selection. Texts set here are served by this process (through Qt) until
// another client takes the selection; with no clipboard manager they vanish when this
// process ends. Owner changes, ours included, are counted through XFixes.
class X11Clipboard : public Clipboard {
public:
    X11Clipboard();
    ~X11Clipboard() override;

    std::optional<std::string> text() override;
    Future<void> setText(const std::string& text) override;
    std::uint32_t sequenceNumber() override;

private:
    struct Watch;
    struct Stamp;
    std::unique_ptr<Watch> m_watch;
    std::unique_ptr<Stamp> m_stamp;
};

}  // namespace orvane
