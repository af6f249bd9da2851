#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clipboard_content.h"

namespace orvane {

// The CLIPBOARD selection spoken directly on a connection of its own: every target the owner
// offers is read with its type and bytes (large ones incrementally), and this process can
// own the selection and serve any set of targets back exactly (large ones incrementally).
// Requests of other clients are answered from the Qt event loop; reads wait on the
// connection itself, so a read never waits for this very thread. While this object owns the
// selection, reads are answered from what it serves.
class X11Selection {
public:
    // Throws PlatformError when there is no display.
    X11Selection();
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // Every target of the current owner with its data; targets the owner refuses or does not
    // deliver within `perTarget` are left out, and the reading stops at `total`.
    ClipboardContent readAll(std::chrono::milliseconds perTarget, std::chrono::milliseconds total);

    // The data of one target; none when there is no owner or it refuses the target.
    std::optional<ClipboardContent::Format> read(const std::string& target, std::chrono::milliseconds timeout);

    // Takes the selection and serves `content` until another client takes it. Throws
    // PlatformError when the server gives the selection to someone else.
    void own(ClipboardContent content);

    // Whether this object owns the selection now.
    bool owns();

    // Whether the focused application, LibreOffice, held the selection until `own` took it (or
    // until an earlier `own` took it, with only this object owning it since) and has not asked
    // for anything since the last `own`: a paste there would still insert its own copy.
    bool heldCopyMayBePasted();

    // How many data requests (not TARGETS or TIMESTAMP) have come, since the selection was
    // last taken here, from the client whose window had the input focus at that moment;
    // from every client when the focus was on no window or on the root.
    std::uint32_t readsByFocusedClient();

    // Targets that describe the transfer itself rather than the content; never copied.
    static bool isMetaTarget(const std::string& name);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

}  // namespace orvane
