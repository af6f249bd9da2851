#include "input/text_inserter.h"

#include <chrono>

#include "core/async.h"
#include "platform/clipboard.h"
#include "platform/key_sender.h"
#include "platform/platform_error.h"

namespace orvane {

using namespace std::chrono_literals;

namespace {

std::vector<KeyEvent> chord(std::uint16_t letter, bool shift = false) {
    std::vector<KeyEvent> keys{{KeyEvent::keyDown, 0, vk::control},
                               {KeyEvent::keyDown, 0, letter},
                               {KeyEvent::keyUp, 0, letter},
                               {KeyEvent::keyUp, 0, vk::control}};
    if (shift) {
        keys.insert(keys.begin() + 1, {KeyEvent::keyDown, 0, vk::shift});
        keys.insert(keys.end() - 1, {KeyEvent::keyUp, 0, vk::shift});
    }
    return keys;
}

std::optional<QString> fromUtf8(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return QString::fromStdString(*s);
}

}  // namespace

QString TextInserter::forSingleLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029)) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            line += QLatin1Char(' ');
        } else {
            line += c;
        }
    }
    return line;
}

std::vector<KeyEvent> TextInserter::typingEvents(const QString& text) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<KeyEvent> events;
    events.reserve(normalised.size() * 2);
    for (QChar unit : normalised) {
        if (unit == QLatin1Char('\n')) {
            events.push_back({KeyEvent::keyDown, 0, vk::returnKey});
            events.push_back({KeyEvent::keyUp, 0, vk::returnKey});
        } else {
            events.push_back({KeyEvent::unicode, unit.unicode(), 0});
            events.push_back({KeyEvent::unicode | KeyEvent::keyUp, unit.unicode(), 0});
        }
    }
    return events;
}

void TextInserter::type(const QString& text) { m_keys.send(typingEvents(text)); }

// The last paste: when its text was placed, and what is to be put back once it has been read.
struct TextInserter::Pasted {
    std::uint32_t sequence = 0;                // the clipboard's counter with the pasted text on it
    std::optional<std::uint32_t> readsBefore;  // the focused application's reads then; none: untold
    std::chrono::steady_clock::time_point placedAt;
    std::optional<ClipboardContent> setAside;  // what the user had on the clipboard
    std::uint64_t generation = 0;              // moves when a paste or copy takes over
    bool unread = false;                       // placed, and not yet known to be read
};

TextInserter::TextInserter(KeySender& keys, Clipboard& clipboard)
    : m_keys(keys), m_clipboard(clipboard), m_pasted(std::make_shared<Pasted>()) {}

// A clipboard put back later would outlive the clipboard it was given: it stops instead.
TextInserter::~TextInserter() { ++m_pasted->generation; }

Future<void> TextInserter::setClipboard(const QString& text) { co_await m_clipboard.setText(text.toStdString()); }

namespace {

// Completes once the pasted text has been read: where the system tells, when the focused
// application has read it and then asked for nothing more for a moment, when the clipboard
// holds something else, or at the limit; elsewhere after the fixed delay. Returns early when
// a later paste or copy has taken over.
template <class Pasted>
Future<void> untilRead(Clipboard& clipboard, std::shared_ptr<Pasted> pasted) {
    const std::uint64_t generation = pasted->generation;
    const auto since = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     pasted->placedAt);
    };
    if (!pasted->readsBefore) {
        const auto left = std::chrono::milliseconds(TextInserter::restoreDelayMs) - since();
        if (left > 0ms) co_await delay(left);
        co_return;
    }
    std::optional<std::uint32_t> reads = pasted->readsBefore;
    std::optional<std::chrono::milliseconds> lastRead;
    while (pasted->generation == generation && since() < std::chrono::milliseconds(TextInserter::readLimitMs)) {
        if (clipboard.sequenceNumber() != pasted->sequence) co_return;
        if (const auto now = clipboard.placedReads(); now != reads) {
            reads = now;
            lastRead = since();
        } else if (lastRead && since() - *lastRead >= std::chrono::milliseconds(TextInserter::afterReadMs)) {
            co_return;
        }
        co_await delay(20ms);
    }
}

template <class Pasted>
Future<void> putBackWhenRead(Clipboard& clipboard, std::shared_ptr<Pasted> pasted) {
    const std::uint64_t generation = pasted->generation;
    co_await untilRead(clipboard, pasted);
    if (pasted->generation != generation) co_return;
    pasted->unread = false;
    std::optional<ClipboardContent> previous = std::move(pasted->setAside);
    pasted->setAside.reset();
    // Someone put something else on the clipboard since: that stays.
    if (!previous || clipboard.sequenceNumber() != pasted->sequence) co_return;
    co_await clipboard.setContent(*previous);
}

}  // namespace

std::optional<ClipboardContent> TextInserter::takeSetAside() {
    Pasted& pasted = *m_pasted;
    ++pasted.generation;
    pasted.unread = false;
    std::optional<ClipboardContent> previous = std::move(pasted.setAside);
    pasted.setAside.reset();
    if (previous && m_clipboard.sequenceNumber() != pasted.sequence) return std::nullopt;
    return previous;
}

Future<void> TextInserter::paste(QString text) {
    const KeySender::PasteKey key = m_keys.pasteKey();
    if (key == KeySender::PasteKey::none) {
        // Nothing pastes the clipboard there (a terminal of the xterm family): typed instead.
        type(text);
        co_return;
    }
    const std::shared_ptr<Pasted> pasted = m_pasted;
    if (pasted->unread) co_await untilRead(m_clipboard, pasted);
    std::optional<ClipboardContent> previous = takeSetAside();
    if (!previous) previous = m_clipboard.content();
    co_await setClipboard(text);
    pasted->sequence = m_clipboard.sequenceNumber();
    pasted->readsBefore = m_clipboard.placedReads();
    pasted->placedAt = std::chrono::steady_clock::now();
    if (!previous->empty()) pasted->setAside = std::move(previous);
    pasted->unread = true;
    m_keys.send(chord(vk::keyV, key == KeySender::PasteKey::ctrlShiftV));
    // Not awaited: the caller goes on while the target reads the pasted text.
    detach(putBackWhenRead(m_clipboard, pasted), [](std::exception_ptr) {});
}

Future<void> TextInserter::untilPasteRead() {
    const std::shared_ptr<Pasted> pasted = m_pasted;
    if (!pasted->unread || !pasted->readsBefore) co_return;
    const std::uint64_t generation = pasted->generation;
    const auto since = [&] { return std::chrono::steady_clock::now() - pasted->placedAt; };
    while (pasted->generation == generation && pasted->unread && since() < std::chrono::milliseconds(readLimitMs)) {
        if (m_clipboard.sequenceNumber() != pasted->sequence) co_return;
        if (m_clipboard.placedReads() != pasted->readsBefore) {
            // Read: the application has its text; a moment for the reads that follow at once.
            co_await delay(std::chrono::milliseconds(afterFirstReadMs));
            co_return;
        }
        co_await delay(10ms);
    }
}

namespace {

// Runs `read` again while another application holds the clipboard open: five attempts 40 ms
// apart, the fifth failure passed on.
template <class Read>
auto retriedWhileBusy(Read read) -> Future<decltype(read())> {
    for (int attempt = 1;; ++attempt) {
        try {
            co_return read();
        } catch (const ClipboardBusy&) {
            if (attempt == 5) throw;
        }
        co_await delay(40ms);
    }
}

}  // namespace

Future<std::optional<QString>> TextInserter::clipboardText() {
    return retriedWhileBusy([this] { return fromUtf8(m_clipboard.text()); });
}

Future<ClipboardContent> TextInserter::clipboardContent() {
    return retriedWhileBusy([this] { return m_clipboard.content(); });
}

Future<QString> TextInserter::copySelection() {
    // Ctrl+C must not replace a pasted text its target has not read yet.
    if (m_pasted->unread) co_await untilRead(m_clipboard, m_pasted);
    const std::optional<ClipboardContent> setAside = takeSetAside();
    ClipboardContent previous;
    if (setAside)
        previous = *setAside;
    else
        previous = co_await clipboardContent();
    const std::uint32_t before = m_clipboard.sequenceNumber();
    m_keys.send(chord(vk::keyC));
    bool changed = false;
    for (int i = 0; i < 60; ++i) {
        if (m_clipboard.sequenceNumber() != before) {
            changed = true;
            break;
        }
        co_await delay(25ms);
    }
    if (!changed) {
        // Nothing was copied; what a paste set aside still goes back.
        if (setAside && !previous.empty()) co_await m_clipboard.setContent(previous);
        co_return QString();
    }
    co_await delay(40ms);
    const std::optional<QString> selected = co_await clipboardText();
    if (!previous.empty()) co_await m_clipboard.setContent(previous);
    co_return selected.value_or(QString());
}

Future<void> TextInserter::waitForModifiersReleased() {
    for (int i = 0; i < quickKeyChecks + slowKeyChecks; ++i) {
        bool held = false;
        for (std::uint16_t key : {vk::control, vk::menu, vk::shift, vk::lwin, vk::rwin}) {
            if (m_keys.isKeyDown(key)) {
                held = true;
                break;
            }
        }
        if (!held && m_shortcutKey) {
            if (m_keys.isKeyDown(*m_shortcutKey))
                held = true;
            else
                m_shortcutKey.reset();
        }
        if (!held) co_return;
        co_await delay(i < quickKeyChecks ? 2ms : 20ms);
    }
}

void TextInserter::keepMenuBarClosed() {
    m_keys.send({{KeyEvent::keyDown, 0, vk::unassigned}, {KeyEvent::keyUp, 0, vk::unassigned}});
}

void TextInserter::allowNextWindowInFront() { m_keys.allowAnyForegroundWindow(); }

}  // namespace orvane
