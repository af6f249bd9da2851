// Figures of the Linux platform layer on the headless desktop: typing speed into the GTK
// editor, paste latency, one focus probe, shortcut press to handler, microphone start to
// first chunk. Prints figures only.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "bench_figures.h"
#include "core/async.h"
#include "input/focused_element.h"
#include "input/text_inserter.h"
#include "platform/platform.h"
#include "support/desktop.h"
#include "support/test_support.h"

using namespace orvane;
using namespace orvane::bench;

namespace {

using orvane::test::readFile;

// Ten reads of the focused element of the window in front.
void reportFocusProbe(Platform& platform, const char* target) {
    // Keeps each read as its own sample, because one slow probe shows in the maximum without
    // moving the median. The result of the read is dropped, as only its duration matters here.
    std::vector<double> probes;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        (void)FocusedElement::read(*platform.focus);
        probes.push_back(t.nsecsElapsed() / 1e6);
    }
    // The loop adds ten samples unconditionally, so the iterator from max_element can be
    // dereferenced.
    std::printf("focus probe (%s): median %.1f ms, max %.1f ms\n", target, median(probes),
                *std::max_element(probes.begin(), probes.end()));
}

// Presses the keys in the given order and releases them in reverse, so modifiers listed first are
// held around the last key: {control, A} gives control down, A down, A up, control up. The list is
// taken by value, so reversing it leaves the caller's keys alone.
std::vector<KeyEvent> chord(std::vector<std::uint16_t> keys) {
    std::vector<KeyEvent> events;
    for (auto k : keys) events.push_back({KeyEvent::keyDown, 0, k});
    std::reverse(keys.begin(), keys.end());
    for (auto k : keys) events.push_back({KeyEvent::keyUp, 0, k});
    return events;
}

}  // namespace

int main(int argc, char** argv) {
    test::HeadlessDesktop desktop;
    // Has to come before QApplication, which connects to its display when it is constructed.
    desktop.applyToThisProcess();
    QApplication app(argc, argv);
    Platform platform = createPlatform();
    TextInserter inserter(*platform.keys, *platform.clipboard);

    // Typing into mousepad: the time until the saved file holds the whole text.
    {
        const QString file = desktop.stateDir() + "/typed.txt";
        // Creates the file empty, or empties an old one, so the editor opens an existing path and
        // Ctrl+S can save to it without asking for a name.
        QFile(file).open(QIODevice::WriteOnly);
        QDir(desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        desktop.launch("mousepad", {"--disable-server", file});
        const auto window = desktop.waitForWindow("typed.txt");
        desktop.focusWindow(window);
        // The condition is never true, so this waits out the full 500 ms before the first keys are
        // sent.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(500));
        const QString ascii = QString("The quick brown fox jumps over the lazy dog 0123456789. ").repeated(8);
        const QString accented = QString::fromUtf8("Où est la caña? Ärger über Öl, déjà vu, € 5, çà. ").repeated(8);
        for (const auto& [name, text] : {std::pair{"ascii", ascii}, std::pair{"accented", accented}}) {
            // Select all and delete: the check below compares the whole file, so the accented text
            // must not follow the ASCII text.
            platform.keys->send(chord({vk::control, vk::keyA}));
            platform.keys->send({{KeyEvent::keyDown, 0, vk::back}, {KeyEvent::keyUp, 0, vk::back}});
            QElapsedTimer t;
            t.start();
            inserter.type(text);
            bool done = false;
            // A save may catch the editor before it has handled every key, so each pass saves
            // again and gives the file 300 ms to match. The time therefore includes the saves, and
            // a text that never matches ends after about 60 s marked INCOMPLETE.
            while (!done && t.elapsed() < 60000) {
                platform.keys->send(chord({vk::control, 'S'}));
                done = test::waitUntil([&] { return readFile(file) == text; }, std::chrono::milliseconds(300));
            }
            // The ASCII text is 56 characters repeated 8 times, 448 in all, so 2000 ms would print
            // 224 characters/s. The minimum of 1 ms avoids a division by zero.
            std::printf("typing into mousepad, %s: %.0f characters/s (%lld chars, %lld ms)%s\n", name,
                        text.size() * 1000.0 / std::max<qint64>(1, t.elapsed()), (long long)text.size(),
                        (long long)t.elapsed(), done ? "" : " INCOMPLETE");
        }
        reportFocusProbe(platform, "mousepad");
    }

    // Paste into the Qt target: from paste() to the text in the target.
    {
        const QString out = desktop.stateDir() + "/pasted.txt";
        desktop.launch(ORVANE_QT_TARGET, {"--out", out, "--title", "bench-target"});
        desktop.focusWindow(desktop.waitForWindow("^bench-target$"));
        std::vector<double> latencies;
        for (int i = 0; i < 5; ++i) {
            // Selects the previous text so the paste replaces it. The number in each text keeps an
            // earlier paste from satisfying the check.
            platform.keys->send(chord({vk::control, vk::keyA}));
            const QString text = QString("pasted text number %1 é €").arg(i);
            QElapsedTimer t;
            t.start();
            test::await(inserter.paste(text));
            // A paste that does not show up within 5 s adds no latency; the printed count of
            // pastes reveals it.
            if (test::waitUntil([&] { return readFile(out) == text; }, std::chrono::seconds(5)))
                latencies.push_back(t.nsecsElapsed() / 1e6);
            test::waitUntil([] { return false; }, std::chrono::milliseconds(450));  // let the restoration run
        }
        std::printf("paste latency (Qt target): median %.1f ms over %zu pastes\n", median(latencies), latencies.size());
        reportFocusProbe(platform, "Qt target");
    }

    // Shortcut press (synthetic, through the X server) to its handler.
    {
        QElapsedTimer t;
        std::vector<double> delays;
        bool pressed = false;
        platform.hotkeys->registerHotkey(mod::control | mod::alt, 'K', [&] {
            // The delay is taken inside the handler, so the time waitUntil needs to notice the
            // flag is not counted.
            delays.push_back(t.nsecsElapsed() / 1e6);
            pressed = true;
        });
        for (int i = 0; i < 10; ++i) {
            pressed = false;
            t.start();
            platform.keys->send(chord({vk::control, vk::menu, 'K'}));
            test::waitUntil([&] { return pressed; }, std::chrono::seconds(2));
        }
        // The handler refers to locals of this block, so it is removed before they go out of
        // scope.
        platform.hotkeys->unregisterAll();
        std::printf("shortcut press to handler: median %.2f ms over %zu presses\n", median(delays), delays.size());
    }

    // Microphone start to first chunk, and how much of a 3 s recording arrives, over
    // recordings spaced as a user's are (2 s apart).
    {
        std::vector<double> starts, captured;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            // Negative means no chunk has arrived yet; such a recording is left out of the start
            // times.
            double first = -1;
            std::size_t bytes = 0;
            test::await(platform.recorder->start(
                "",
                [&](std::span<const std::uint8_t> chunk) {
                    if (first < 0) first = t.nsecsElapsed() / 1e6;
                    bytes += chunk.size();
                },
                [](const std::string&) {}));
            QTest::qWait(3000);
            // Read before stop(), so the time taken to stop does not lengthen the recording, while
            // the start-up time does count in it.
            const double recordedMs = t.nsecsElapsed() / 1e6;
            test::await(platform.recorder->stop());
            if (first >= 0) starts.push_back(first);
            // 32 bytes are one millisecond of audio: 90000 bytes make 2812.5 ms, which over 3000
            // ms recorded is 93.75 %.
            captured.push_back(100.0 * double(bytes) / 32.0 / recordedMs);
            std::printf("  recording %d: first chunk %.1f ms, %.0f%% of the audio\n", i + 1, first, captured.back());
            QTest::qWait(2000);
        }
        std::printf(
            "microphone start to first chunk: median %.1f ms (%zu starts; min %.1f, max %.1f); "
            "audio captured: median %.0f%%\n",
            median(starts), starts.size(), *std::min_element(starts.begin(), starts.end()),
            *std::max_element(starts.begin(), starts.end()), median(captured));
    }
    return 0;
}
