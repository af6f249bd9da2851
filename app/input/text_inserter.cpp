#include "input/text_inserter.h"

#include <chrono>

#include "core/async.h"
#include "platform/clipboard.h"
#include "platform/key_sender.h"
#include "platform/platform_error.h"

namespace orvane {

using namespace std::chrono_literals;

namespace {

std::vector<KeyEvent> chord(std::uint16_t letter) {
    return {{KeyEvent::keyDown, 0, vk::control},
            {KeyEvent::keyDown, 0, letter},
            {KeyEvent::keyUp, 0, letter},
            {KeyEvent::keyUp, 0, vk::control}};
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

Future<void> TextInserter::setClipboard(const QString& text) { co_await m_clipboard.setText(text.toStdString()); }

Future<void> TextInserter::paste(const QString& text) {
    ClipboardContent previous = m_clipboard.content();
    co_await setClipboard(text);
    m_keys.send(chord(vk::keyV));
    if (!previous.empty()) {
        // Not awaited: the caller goes on while the target reads the pasted text.
        detach(
            [](Clipboard* clipboard, ClipboardContent restore) -> Future<void> {
                co_await delay(std::chrono::milliseconds(restoreDelayMs));
                co_await clipboard->setContent(restore);
            }(&m_clipboard, std::move(previous)),
            [](std::exception_ptr) {});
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
    const ClipboardContent previous = co_await clipboardContent();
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
    if (!changed) co_return QString();
    co_await delay(40ms);
    const std::optional<QString> selected = co_await clipboardText();
    if (!previous.empty()) co_await m_clipboard.setContent(previous);
    co_return selected.value_or(QString());
}

Future<void> TextInserter::waitForModifiersReleased() {
    for (int i = 0; i < 100; ++i) {
        bool held = false;
        for (std::uint16_t key : {vk::control, vk::menu, vk::shift, vk::lwin, vk::rwin}) {
            if (m_keys.isKeyDown(key)) {
                held = true;
                break;
            }
        }
        if (!held) co_return;
        co_await delay(20ms);
    }
}

void TextInserter::keepMenuBarClosed() {
    m_keys.send({{KeyEvent::keyDown, 0, vk::unassigned}, {KeyEvent::keyUp, 0, vk::unassigned}});
}

void TextInserter::allowNextWindowInFront() { m_keys.allowAnyForegroundWindow(); }

}  // namespace orvane
