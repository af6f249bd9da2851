#include "platform/x11/x11_selection.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/platform_error.h"
#include "platform/x11/office_suite.h"

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

// An xcb reply or event, freed when it goes.
template <class T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Owned<T> owned(T* p) {
    return {p, &std::free};
}

// Data larger than this goes to a requestor in chunks (INCR): far below the request size
// every server accepts, and a multiple of every item size.
constexpr std::size_t chunkBytes = 256 * 1024;
// A requestor that stops taking chunks for this long is given up.
constexpr auto transferPatience = std::chrono::seconds(20);

// Asking for some of these has side effects by ICCCM: converting DELETE tells the owner to delete
// what is selected, so readAll must not request them as it does content.
constexpr const char* metaTargets[] = {"TARGETS",          "TIMESTAMP",       "MULTIPLE",    "DELETE",
                                       "INSERT_SELECTION", "INSERT_PROPERTY", "SAVE_TARGETS"};

}  // namespace

bool X11Selection::isMetaTarget(const std::string& name) {
    return std::find(std::begin(metaTargets), std::end(metaTargets), name) != std::end(metaTargets);
}

// The connection, its window and what it serves. Events are handled as they come, from the
// Qt event loop or while a read waits for its own.
struct X11Selection::Connection {
    // Chunks of one large target on their way to one requestor.
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        // Shared with served, so a transfer under way keeps its bytes when the selection is lost
        // or new content is owned.
        std::shared_ptr<const ClipboardContent> content;
        // Index into content->formats, not the item width.
        std::size_t format;
        std::size_t offset = 0;
        Clock::time_point lastMove;
    };
    struct Data {
        xcb_atom_t type = XCB_NONE;
        std::uint8_t unitBits = 8;
        std::string bytes;
    };

    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE, targets = XCB_NONE, timestamp = XCB_NONE, incr = XCB_NONE;
    xcb_atom_t transferProperty = XCB_NONE, timeProperty = XCB_NONE;
    std::map<std::string, xcb_atom_t> atomsByName;
    std::map<xcb_atom_t, std::string> namesByAtom;
    std::shared_ptr<const ClipboardContent> served;  // while this window owns the selection
    std::vector<xcb_atom_t> servedAtoms;
    xcb_timestamp_t ownedSince = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers;
    std::vector<xcb_window_t> readers;          // the requestor of every data request since the selection was taken
    std::optional<std::uint32_t> readerClient;  // the focused client then; none: any client
    // LibreOffice focused and the owner until the selection was taken here, or taken here again
    // since: it pastes a copy of its own until it has asked the new owner anything. A content of
    // its own put back here carries its own mark, by which it takes itself for the owner still.
    // Whether it has asked since the selection was last taken.
    std::optional<std::uint32_t> officeHeldIt;
    bool officeAsked = false;
    std::unique_ptr<QSocketNotifier> notifier;

    Connection() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            throw PlatformError(PlatformError::Kind::clipboardUnusable, "no X display: the clipboard cannot be used");
        }
        clipboard = atom("CLIPBOARD");
        targets = atom("TARGETS");
        timestamp = atom("TIMESTAMP");
        incr = atom("INCR");
        transferProperty = atom("ORVANE_SELECTION");
        timeProperty = atom("ORVANE_TIME");
        window = xcb_generate_id(c);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c, 0, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_flush(c);
        if (QCoreApplication::instance()) {
            notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { dispatch(); });
        }
    }
    ~Connection() {
        notifier.reset();
        if (c) xcb_disconnect(c);
    }

    xcb_atom_t atom(const std::string& name) {
        if (const auto it = atomsByName.find(name); it != atomsByName.end()) return it->second;
        // The 0 for only_if_exists makes the server create an unknown atom, so XCB_NONE here means
        // a failed request. That result is not cached, and the next call asks again.
        const auto reply =
            owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr));
        const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
        if (a != XCB_NONE) {
            atomsByName[name] = a;
            namesByAtom[a] = name;
        }
        return a;
    }

    // The names of many atoms in one round trip.
    std::vector<std::string> names(const std::vector<xcb_atom_t>& atoms) {
        // All requests are sent before the first reply is awaited, so many unknown names cost
        // about one round trip. An empty optional marks a name already in the cache; out keeps the
        // order and length of atoms, with an empty string for a name that could not be had.
        std::vector<std::optional<xcb_get_atom_name_cookie_t>> cookies;
        for (xcb_atom_t a : atoms) {
            if (namesByAtom.count(a))
                cookies.emplace_back();
            else
                cookies.emplace_back(xcb_get_atom_name(c, a));
        }
        std::vector<std::string> out;
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            if (!cookies[i]) {
                out.push_back(namesByAtom[atoms[i]]);
                continue;
            }
            const auto reply = owned(xcb_get_atom_name_reply(c, *cookies[i], nullptr));
            std::string name =
                reply ? std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                      : std::string();
            if (!name.empty()) {
                namesByAtom[atoms[i]] = name;
                atomsByName[name] = atoms[i];
            }
            out.push_back(std::move(name));
        }
        return out;
    }

    xcb_window_t owner() {
        const auto reply = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
        return reply ? reply->owner : XCB_NONE;
    }

    // Asks the server rather than relying on served alone, because a SelectionClear may still be
    // on its way. A lost selection drops the content here.
    bool owns() {
        if (!served) return false;
        if (owner() == window) return true;
        served.reset();
        return false;
    }

    // Handles every event that has arrived.
    void dispatch() {
        while (auto event = owned(xcb_poll_for_event(c))) handle(event.get());
        const auto now = Clock::now();
        std::erase_if(transfers, [&](const Transfer& t) { return now - t.lastMove > transferPatience; });
        xcb_flush(c);
    }

    void handle(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST: {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            if (officeHeldIt && clientOf(request->requestor) == *officeHeldIt) officeAsked = true;
            serve(*request);
            break;
        }
        case XCB_SELECTION_CLEAR: {
            const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
            if (clear->selection == clipboard && clear->owner == window) served.reset();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->state == XCB_PROPERTY_DELETE) moveTransfer(change->window, change->atom);
            break;
        }
        default: break;  // errors of requests to requestors that are gone, among others
        }
    }

    void serve(const xcb_selection_request_event_t& request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_NONE;
        // Clients from before ICCCM 2 name no property: the target's name is used.
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        if (served && request.selection == clipboard && request.owner == window) {
            if (request.target == targets) {
                std::vector<xcb_atom_t> list{targets, timestamp};
                list.insert(list.end(), servedAtoms.begin(), servedAtoms.end());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                    std::uint32_t(list.size()), list.data());
                notify.property = property;
            } else if (request.target == timestamp) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1,
                                    &ownedSince);
                notify.property = property;
            } else if (const auto it = std::find(servedAtoms.begin(), servedAtoms.end(), request.target);
                       it != servedAtoms.end()) {
                const std::size_t index = std::size_t(it - servedAtoms.begin());
                const ClipboardContent::Format& format = served->formats[index];
                readers.push_back(request.requestor);
                if (format.data.size() <= chunkBytes) {
                    put(request.requestor, property, format, format.data.data(), format.data.size());
                } else {
                    // Told the size, the requestor deletes the property for every next chunk.
                    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &events);
                    const std::uint32_t size = std::uint32_t(std::min<std::size_t>(format.data.size(), UINT32_MAX));
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1, &size);
                    transfers.push_back({request.requestor, property, served, index, 0, Clock::now()});
                }
                notify.property = property;
            }
        }
        // The server takes every sent event as 32 bytes; this one is 24.
        char event[32] = {};
        static_assert(sizeof(notify) <= sizeof(event));
        std::memcpy(event, &notify, sizeof(notify));
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(c);
    }

    void put(xcb_window_t requestor, xcb_atom_t property, const ClipboardContent::Format& format, const char* bytes,
             std::size_t size) {
        // Widths other than 16 and 32 are written as bytes. The server counts items, not bytes: 12
        // bytes at width 32 make 3 items.
        const std::uint8_t unit = format.unitBits == 16 || format.unitBits == 32 ? format.unitBits : 8;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, atom(format.type), unit,
                            std::uint32_t(size / (unit / 8)), bytes);
    }

    // The requestor took a chunk: the next one, and a final empty one after the last.
    void moveTransfer(xcb_window_t requestor, xcb_atom_t property) {
        const auto it = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
            return t.requestor == requestor && t.property == property;
        });
        if (it == transfers.end()) return;
        const ClipboardContent::Format& format = it->content->formats[it->format];
        // For 600000 bytes the chunks are 262144, 262144 and 75712; the next deletion finds size
        // 0, and the empty property written then tells the requestor that the data has ended.
        const std::size_t size = std::min(chunkBytes, format.data.size() - it->offset);
        put(requestor, property, format, format.data.data() + it->offset, size);
        it->offset += size;
        it->lastMove = Clock::now();
        if (size == 0) {
            transfers.erase(it);
            // Events stay selected while another transfer to the same window still depends on
            // them.
            const bool more = std::any_of(transfers.begin(), transfers.end(),
                                          [&](const Transfer& t) { return t.requestor == requestor; });
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            if (!more) xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &none);
        }
        xcb_flush(c);
    }

    // Waits for the event `wanted` accepts, handling every other one meanwhile.
    Owned<xcb_generic_event_t> waitFor(const std::function<bool(const xcb_generic_event_t*)>& wanted,
                                       Clock::time_point deadline) {
        // The request whose answer is awaited may still be in xcb's output buffer; unsent, it
        // would never be answered.
        xcb_flush(c);
        for (;;) {
            // Queued events are taken before the deadline is tested, so an answer that has arrived
            // counts even if time is up.
            while (auto event = owned(xcb_poll_for_event(c))) {
                if (wanted(event.get())) return event;
                handle(event.get());
            }
            if (xcb_connection_has_error(c)) return owned<xcb_generic_event_t>(nullptr);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return owned<xcb_generic_event_t>(nullptr);
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            // Sleeps 100 ms at most before the connection and the deadline are tested again; left
            // is above zero here, so poll never gets a negative, endless timeout.
            poll(&fd, 1, int(std::min<long long>(left.count(), 100)));
        }
    }

    std::uint32_t clientOf(xcb_window_t window) const { return window & ~xcb_get_setup(c)->resource_id_mask; }

    // The class names (WM_CLASS) of the focused window or of the nearest window above it that
    // has them; empty when there are none.
    std::pair<std::string, std::string> focusedClass() {
        const auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_window_t w = focus ? focus->focus : XCB_NONE;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        for (int depth = 0; w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != root && depth < 16; ++depth) {
            const auto names = owned(xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
            if (names && names->format == 8 && xcb_get_property_value_length(names.get()) > 0) {
                const char* data = static_cast<const char*>(xcb_get_property_value(names.get()));
                const std::string both(data, std::size_t(xcb_get_property_value_length(names.get())));
                const std::size_t split = both.find('\0');
                if (split == std::string::npos) return {both, {}};
                std::string second = both.substr(split + 1);
                if (const std::size_t end = second.find('\0'); end != std::string::npos) second.resize(end);
                return {both.substr(0, split), second};
            }
            const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!tree) break;
            w = tree->parent;
        }
        return {};
    }

    // The client owning the window with the input focus: the identifiers of one client's
    // resources share the bits outside the server's mask. None when the focus is on no window
    // or on the root.
    std::optional<std::uint32_t> focusedClient() {
        const auto reply = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        const xcb_setup_t* setup = xcb_get_setup(c);
        if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
            focus == xcb_setup_roots_iterator(setup).data->root)
            return std::nullopt;
        // With a mask of 0x001fffff, a focus window 0x03a00007 gives 0x03a00000, and so does a
        // reader 0x03a00012 of the same client; 0x03c00001 gives 0x03c00000 and belongs to
        // another.
        return focus & ~setup->resource_id_mask;
    }

    // A server time taken now, from a property change of our own window.
    xcb_timestamp_t serverTime() {
        // Appending nothing leaves the property's value alone but still raises PropertyNotify,
        // which carries the server's time.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, timeProperty, XCB_ATOM_STRING, 8, 0, nullptr);
        const auto event = waitFor(
            [&](const xcb_generic_event_t* e) {
                if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                return change->window == window && change->atom == timeProperty;
            },
            Clock::now() + std::chrono::seconds(1));
        return event ? reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time : XCB_CURRENT_TIME;
    }

    // The 1 deletes the property with the read. For a chunk, that deletion asks the owner for the
    // next one. The length is counted in units of four bytes, so UINT32_MAX / 4 covers the whole
    // value in one read.
    Owned<xcb_get_property_reply_t> takeProperty() {
        return owned(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, transferProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
    }

    static void append(Data& data, const xcb_get_property_reply_t& reply) {
        const int length = xcb_get_property_value_length(&reply);
        data.bytes.append(static_cast<const char*>(xcb_get_property_value(&reply)), std::size_t(std::max(length, 0)));
    }

    // Asks the owner for one target and reads it, incrementally when it says INCR.
    std::optional<Data> convert(xcb_atom_t target, Clock::time_point deadline) {
        // Clears what an earlier conversion that timed out may have left, so that it is not read
        // as this one's answer.
        xcb_delete_property(c, window, transferProperty);
        xcb_convert_selection(c, window, clipboard, target, transferProperty, XCB_CURRENT_TIME);
        const auto event = waitFor(
            [&](const xcb_generic_event_t* e) {
                if ((e->response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
                const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
                return n->requestor == window && n->selection == clipboard && n->target == target;
            },
            deadline);
        if (!event || reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE)
            return std::nullopt;
        // Reading also deletes the property, and for INCR this deletion tells the owner to send
        // the first chunk.
        const auto first = takeProperty();
        if (!first || first->type == XCB_NONE) return std::nullopt;
        Data data;
        if (first->type != incr) {
            data.type = first->type;
            data.unitBits = first->format;
            append(data, *first);
            return data;
        }
        // The event for the INCR property itself came before SelectionNotify and was consumed by
        // the wait above, so the first NEW_VALUE seen here is the first chunk. The one deadline
        // covers all chunks together.
        for (bool started = false;;) {
            const auto more = waitFor(
                [&](const xcb_generic_event_t* e) {
                    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                    return change->window == window && change->atom == transferProperty &&
                           change->state == XCB_PROPERTY_NEW_VALUE;
                },
                deadline);
            if (!more) return std::nullopt;  // the owner stalled: a part of the data is no data
            const auto chunk = takeProperty();
            if (!chunk) return std::nullopt;
            if (!started) {
                data.type = chunk->type;
                data.unitBits = chunk->format;
                started = true;
            }
            // An empty chunk ends the data. When the first one is empty, the result is empty data
            // with a type, not nothing.
            if (xcb_get_property_value_length(chunk.get()) == 0) return data;
            append(data, *chunk);
        }
    }
};

X11Selection::X11Selection() : m_x(std::make_unique<Connection>()) {}
X11Selection::~X11Selection() = default;

bool X11Selection::owns() {
    const bool owning = m_x->owns();
    // Waiting for a reply lets xcb read events off the socket into its own queue, where the Qt
    // notifier cannot see them; dispatch empties that queue before returning.
    m_x->dispatch();
    return owning;
}

// Time is bounded twice: with perTarget 300 ms and total 1000 ms, a target begun at 900 ms gets
// 100 ms. The first conversion, of TARGETS, counts toward total.
ClipboardContent X11Selection::readAll(std::chrono::milliseconds perTarget, std::chrono::milliseconds total) {
    Connection& x = *m_x;
    const xcb_window_t owner = x.owner();
    if (owner == XCB_NONE) return {};
    if (owner == x.window) return x.served ? *x.served : ClipboardContent{};
    const auto end = Clock::now() + total;
    const auto list = x.convert(x.targets, std::min(end, Clock::now() + perTarget));
    ClipboardContent content;
    // A list of atoms has 32-bit items; another width cannot be read as atoms, so the result is
    // empty.
    if (!list || list->unitBits != 32) return content;
    std::vector<xcb_atom_t> atoms(list->bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), list->bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    std::erase(atoms, xcb_atom_t(XCB_NONE));
    const std::vector<std::string> names = x.names(atoms);
    for (std::size_t i = 0; i < atoms.size() && Clock::now() < end; ++i) {
        if (names[i].empty() || isMetaTarget(names[i])) continue;
        // An owner may list a target twice; a repeat is asked for again only when the earlier
        // request gave nothing.
        if (std::any_of(content.formats.begin(), content.formats.end(),
                        [&](const auto& f) { return f.name == names[i]; }))
            continue;
        auto data = x.convert(atoms[i], std::min(end, Clock::now() + perTarget));
        if (!data) continue;
        const std::string type = x.names({data->type}).front();
        content.formats.push_back({names[i], 0, type, data->unitBits, std::move(data->bytes)});
    }
    x.dispatch();
    return content;
}

std::optional<ClipboardContent::Format> X11Selection::read(const std::string& target,
                                                           std::chrono::milliseconds timeout) {
    Connection& x = *m_x;
    const xcb_window_t owner = x.owner();
    if (owner == XCB_NONE) return std::nullopt;
    if (owner == x.window) {
        if (!x.served) return std::nullopt;
        for (const auto& format : x.served->formats)
            if (format.name == target) return format;
        return std::nullopt;
    }
    auto data = x.convert(x.atom(target), Clock::now() + timeout);
    x.dispatch();
    if (!data) return std::nullopt;
    return ClipboardContent::Format{target, 0, x.names({data->type}).front(), data->unitBits, std::move(data->bytes)};
}

void X11Selection::own(ClipboardContent content) {
    Connection& x = *m_x;
    std::vector<xcb_atom_t> atoms;
    for (const auto& format : content.formats) atoms.push_back(x.atom(format.name));
    const xcb_timestamp_t time = x.serverTime();
    // Served from the moment the server may route requests here.
    x.served = std::make_shared<const ClipboardContent>(std::move(content));
    x.servedAtoms = std::move(atoms);
    x.ownedSince = time;
    x.readers.clear();
    x.readerClient = x.focusedClient();
    const xcb_window_t before = x.owner();
    const std::optional<std::uint32_t> heldBefore = x.officeHeldIt;
    x.officeHeldIt.reset();
    x.officeAsked = false;
    if (before == x.window && heldBefore && heldBefore == x.readerClient) {
        x.officeHeldIt = heldBefore;
    } else if (before != XCB_NONE && before != x.window && x.readerClient && x.clientOf(before) == *x.readerClient) {
        const auto [instance, windowClass] = x.focusedClass();
        if (isOfficeSuite(instance, windowClass)) x.officeHeldIt = x.readerClient;
    }
    xcb_set_selection_owner(x.c, x.window, x.clipboard, time);
    bool taken = x.owner() == x.window;
    if (!taken) {
        // Another client took it between the time read and the request (a copy it was asked
        // for a moment before, handled late on a busy machine): asked again at a later time.
        x.ownedSince = x.serverTime();
        xcb_set_selection_owner(x.c, x.window, x.clipboard, x.ownedSince);
        taken = x.owner() == x.window;
    }
    if (!taken) x.served.reset();
    x.dispatch();
    if (!taken)
        throw PlatformError(PlatformError::Kind::clipboardUnusable, "the clipboard could not be taken from its owner");
}

bool X11Selection::heldCopyMayBePasted() {
    Connection& x = *m_x;
    x.dispatch();
    return x.officeHeldIt && !x.officeAsked && x.owns();
}

std::uint32_t X11Selection::readsByFocusedClient() {
    Connection& x = *m_x;
    x.dispatch();  // requests that have arrived are served, and counted, first
    if (!x.readerClient) return std::uint32_t(x.readers.size());
    const std::uint32_t mask = xcb_get_setup(x.c)->resource_id_mask;
    // Counts requests, not clients: one application that asks for two formats gives 2, while a
    // large target sent in many chunks gives 1.
    return std::uint32_t(std::count_if(x.readers.begin(), x.readers.end(),
                                       [&](xcb_window_t reader) { return (reader & ~mask) == *x.readerClient; }));
}

}  // namespace orvane
