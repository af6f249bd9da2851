// Text insertion over recording fakes: the keys sent and what the clipboard goes through.
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "input/text_inserter.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_key_sender.h"
#include "platform/platform_error.h"
#include "platform/x11/x11_key_sender.h"
#include "support/test_support.h"

using namespace orvane;

namespace {

// The fields are flags, UTF-16 unit and virtual key, in that order. A plain key leaves the unit at
// 0, while the Unicode helpers below fill the unit and leave the key at 0.
KeyEvent down(std::uint16_t v) { return {KeyEvent::keyDown, 0, v}; }
KeyEvent up(std::uint16_t v) { return {KeyEvent::keyUp, 0, v}; }
KeyEvent uDown(std::uint16_t unit) { return {KeyEvent::unicode, unit, 0}; }
KeyEvent uUp(std::uint16_t unit) { return {KeyEvent::unicode | KeyEvent::keyUp, unit, 0}; }

// Control goes down first and comes up last, so the letter is pressed and released while it is
// held. The tests use this both as the expected events and to recognise a batch in `onSend`.
std::vector<KeyEvent> ctrl(std::uint16_t letter) {
    return {down(vk::control), down(letter), up(letter), up(vk::control)};
}

}  // namespace

class TestTextInserter : public QObject {
    Q_OBJECT

    FakeKeySender keys;
    FakeClipboard clipboard;

private slots:
    // Qt Test calls this before each test function and each data row. Assigning fresh fakes drops
    // recorded batches, counters and `onSend` hooks, so no test sees those of the one before.
    void init() {
        keys = FakeKeySender();
        clipboard = FakeClipboard();
    }

    void type() {
        TextInserter inserter(keys, clipboard);
        // CR LF and LF each give one Return; an emoji is two units; a lone CR is a unit.
        inserter.type(QString::fromUtf8("é\r\nb\n😀\r"));
        // The whole text goes out in one batch: seven down/up pairs, 14 events.
        QCOMPARE(keys.batches.size(), size_t(1));
        // The emoji is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D
        // and lower ten bits 0x200 give 0xDE00. Each half is pressed and released by itself.
        const std::vector<KeyEvent> expected{uDown(0xE9),   uUp(0xE9),   down(vk::returnKey), up(vk::returnKey),
                                             uDown('b'),    uUp('b'),    down(vk::returnKey), up(vk::returnKey),
                                             uDown(0xD83D), uUp(0xD83D), uDown(0xDE00),       uUp(0xDE00),
                                             uDown('\r'),   uUp('\r')};
        QVERIFY(keys.batches[0] == expected);
    }

    void forSingleLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // CR LF counts as one break, and LF, CR, U+2028 and U+2029 as one each, so six letters end
        // up with five single spaces between them.
        QTest::newRow("every kind of line break") << QString::fromUtf8("a\r\nb\nc\rd\u2028e\u2029f") << "a b c d e f";
        // Breaks are not merged or trimmed: two LFs in a row give two spaces, and the last one
        // leaves a trailing space.
        QTest::newRow("blank line and trailing break") << "one\n\ntwo\n"
                                                       << "one  two ";
        QTest::newRow("no break, other controls kept")
            << QString::fromUtf8("tab\there 😀") << QString::fromUtf8("tab\there 😀");
    }
    void forSingleLine() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(TextInserter::forSingleLine(text), line);
    }

    void pasteRestoresTheClipboard() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        test::await(inserter.paste("dictée"));
        // The paste's future completes before the old content is put back, so the dictation is
        // still there at this point and the restoration has to be waited for separately.
        QCOMPARE(clipboard.heldText.value(), std::string("dictée"));
        QVERIFY(keys.allEvents() == ctrl(vk::keyV));
        QVERIFY(test::waitUntil([&] { return clipboard.heldText == std::string("user text"); }));
    }

    // Every format comes back, not only the text; an empty clipboard keeps the dictation.
    void pasteRestoresEveryFormat() {
        TextInserter inserter(keys, clipboard);
        // The explicit length 5 keeps the trailing NUL byte; built from the bare literal, the
        // string would stop after four bytes and the test would not cover binary data.
        const std::vector<ClipboardContent::Format> picture{
            {"image/png", 0, "image/png", 8, std::string("\x89PNG\0", 5)},
            {"text/html", 0, "text/html", 8, "<b>x</b>"}};
        clipboard.others = picture;
        test::await(inserter.paste("one"));
        QCOMPARE(clipboard.heldText.value(), std::string("one"));
        QVERIFY(test::waitUntil([&] { return clipboard.restored == 1; }));
        // There was no text before the paste, so none may be left beside the restored formats.
        QVERIFY(!clipboard.heldText);
        QVERIFY(clipboard.others == picture);

        clipboard.others.clear();
        clipboard.heldText.reset();
        test::await(inserter.paste("two"));
        // The wait runs 100 ms past the restore delay, so a restoration that wrongly emptied the
        // clipboard would have happened by now. The count below is still the 1 from the first
        // paste.
        QTest::qWait(TextInserter::restoreDelayMs + 100);
        QCOMPARE(clipboard.heldText.value(), std::string("two"));
        QCOMPARE(clipboard.restored, 1);
    }

    // Pastes in quick succession each reach the target once, and the user's own content is
    // what the clipboard holds in the end, also when a copy follows at once.
    void quickSuccession() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        keys.onSend = [&](const std::vector<KeyEvent>& batch) {
            // The timer plays the application answering Ctrl+C: the new content arrives 30 ms
            // later, while `await` is running, and not during the send itself.
            if (batch == ctrl(vk::keyC)) QTimer::singleShot(30, [&] { clipboard.setExternally("selected"); });
        };
        test::await(inserter.paste("first"));
        // The first paste's restoration may still be pending here, so "first" must not be taken
        // for the user's content and put back later.
        test::await(inserter.paste("second"));
        QCOMPARE(test::await(inserter.copySelection()), QStringLiteral("selected"));
        QCOMPARE(clipboard.written, (std::vector<std::string>{"first", "second"}));
        // No wait comes before this check: the user's text must be back by the time the copy has
        // finished. The check after the delay catches a leftover restoration or clearing.
        QCOMPARE(clipboard.heldText.value(), std::string("user text"));
        QTest::qWait(TextInserter::restoreDelayMs + 100);
        QCOMPARE(clipboard.heldText.value(), std::string("user text"));
    }

    // Where the system tells who reads, the pasted text stays until the application in front
    // has read it, and a second paste is not placed before that.
    void pasteWaitsForTheRead() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        // A set count, even 0, makes the fake report reads; `reset()` further down in this class
        // brings back the case where the reader is unknown and the fixed delay applies.
        clipboard.focusedReads = 0;
        test::await(inserter.paste("one"));
        // Not awaited, because it can't finish until the test itself raises the read count below.
        const Future<void> second = inserter.paste("two");
        QTest::qWait(TextInserter::restoreDelayMs + 200);
        QCOMPARE(clipboard.written, std::vector<std::string>{"one"});
        QCOMPARE(clipboard.heldText.value(), std::string("one"));
        QVERIFY(!second.isReady());
        clipboard.focusedReads = 1;
        QVERIFY(test::waitUntil([&] { return second.isReady(); }));
        QVERIFY(!second.hasError());
        QCOMPARE(clipboard.written, (std::vector<std::string>{"one", "two"}));
        // The count is still 1, which belongs to the first paste. It must not pass for a read of
        // "two", so the text has to outlast the after-read delay.
        QTest::qWait(TextInserter::afterReadMs + 200);
        QCOMPARE(clipboard.heldText.value(), std::string("two"));
        clipboard.focusedReads = 2;
        QVERIFY(test::waitUntil([&] { return clipboard.heldText == std::string("user text"); },
                                std::chrono::milliseconds(TextInserter::afterReadMs + 300)));
    }

    // Never read: put back at the limit. Replaced by the user meanwhile: theirs stays.
    void pasteNotReadOrReplaced() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        clipboard.focusedReads = 0;
        QElapsedTimer t;
        t.start();
        test::await(inserter.paste("unread"));
        QVERIFY(test::waitUntil([&] { return clipboard.restored == 1; },
                                std::chrono::milliseconds(TextInserter::readLimitMs + 1000)));
        // The clock started before the paste, so it covers the whole wait. The 50 ms of slack
        // allows for timers that fire slightly early.
        QVERIFY(t.elapsed() >= TextInserter::readLimitMs - 50);
        QCOMPARE(clipboard.heldText.value(), std::string("user text"));

        clipboard.focusedReads.reset();
        test::await(inserter.paste("dictée"));
        // This lands before the restoration is due, since `paste` completes first. The count
        // staying at 1 shows that the second restoration was skipped.
        clipboard.setExternally("copied meanwhile");
        QTest::qWait(TextInserter::restoreDelayMs + 150);
        QCOMPARE(clipboard.heldText.value(), std::string("copied meanwhile"));
        QCOMPARE(clipboard.restored, 1);
    }

    // A terminal takes Ctrl+Shift+V; where no key pastes the clipboard, the text is typed
    // and the clipboard left alone.
    void pasteKeyOfTheTarget() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        keys.pasteKeyOfTarget = KeySender::PasteKey::ctrlShiftV;
        test::await(inserter.paste("ls"));
        QVERIFY(keys.allEvents() == (std::vector<KeyEvent>{down(vk::control), down(vk::shift), down(vk::keyV),
                                                           up(vk::keyV), up(vk::shift), up(vk::control)}));
        // Waiting here also lets the first paste finish its restoration before the second half
        // starts with new keys.
        QVERIFY(test::waitUntil([&] { return clipboard.heldText == std::string("user text"); }));

        keys = FakeKeySender();
        keys.pasteKeyOfTarget = KeySender::PasteKey::none;
        test::await(inserter.paste("é"));
        QVERIFY(keys.allEvents() == (std::vector<KeyEvent>{uDown(0xE9), uUp(0xE9)}));
        // Only "ls" from the first half was ever written; the typed "é" did not pass through the
        // clipboard.
        QCOMPARE(clipboard.written, std::vector<std::string>{"ls"});
    }

    // The class names that choose the paste key, in either part of WM_CLASS, any case.
    void pasteKeyOfClass_data() {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("key");
        QTest::newRow("xterm") << "xterm"
                               << "XTerm" << int(KeySender::PasteKey::none);
        QTest::newRow("urxvt") << "urxvt"
                               << "URxvt" << int(KeySender::PasteKey::none);
        // The instance name says nothing here, so the class part alone has to decide.
        QTest::newRow("xterm started under another name") << "myterm"
                                                          << "XTerm" << int(KeySender::PasteKey::none);
        // "lxterminal" contains "xterm", so a plain substring search for that name would wrongly
        // pick `none`.
        QTest::newRow("lxterminal") << "lxterminal"
                                    << "Lxterminal" << int(KeySender::PasteKey::ctrlShiftV);
        QTest::newRow("gnome-terminal") << "gnome-terminal-server"
                                        << "Gnome-terminal" << int(KeySender::PasteKey::ctrlShiftV);
        QTest::newRow("editor") << "mousepad"
                                << "Mousepad" << int(KeySender::PasteKey::ctrlV);
        // With no class to go by, the choice falls back to Ctrl+V.
        QTest::newRow("no class") << ""
                                  << "" << int(KeySender::PasteKey::ctrlV);
    }
    void pasteKeyOfClass() {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        QFETCH(int, key);
        QCOMPARE(int(X11KeySender::pasteKeyOfClass(instance.toStdString(), windowClass.toStdString())), key);
    }

    void pasteFailsWhenTheClipboardCannotBeWritten() {
        TextInserter inserter(keys, clipboard);
        clipboard.failWrites = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, test::await(inserter.paste("x")));
        // Sending Ctrl+V after a failed write would paste whatever the clipboard held before, so
        // no key may go out.
        QVERIFY(keys.batches.empty());
    }

    void copySelection_data() {
        QTest::addColumn<int>("busyReads");
        QTest::addColumn<bool>("fails");
        QTest::newRow("free") << 0 << false;
        // Four busy reads followed by a good one succeed and a fifth busy read fails, which puts
        // the limit at five attempts.
        QTest::newRow("busy four times") << 4 << false;
        QTest::newRow("busy five times") << 5 << true;
    }
    void copySelection() {
        QFETCH(int, busyReads);
        QFETCH(bool, fails);
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        clipboard.busyReads = busyReads;
        keys.onSend = [&](const std::vector<KeyEvent>& batch) {
            if (batch == ctrl(vk::keyC)) QTimer::singleShot(60, [&] { clipboard.setExternally("selected word"); });
        };
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(ClipboardBusy, test::await(inserter.copySelection()));
            // The user's content is read before Ctrl+C is sent, so a clipboard that stays busy
            // fails the copy without a key reaching the application.
            QVERIFY(keys.batches.empty());
            return;
        }
        QCOMPARE(test::await(inserter.copySelection()), QStringLiteral("selected word"));
        QCOMPARE(clipboard.heldText.value(), std::string("user text"));
    }

    void copyWithoutSelection() {
        TextInserter inserter(keys, clipboard);
        clipboard.heldText = "user text";
        QElapsedTimer t;
        t.start();
        QCOMPARE(test::await(inserter.copySelection()), QString());
        // Nothing answers Ctrl+C here, so the copy waits out its time limit and then gives an
        // empty string rather than the user's old text.
        QVERIFY(t.elapsed() >= 1400);
        QVERIFY(clipboard.written.empty());
    }

    void waitForModifiers() {
        TextInserter inserter(keys, clipboard);
        test::await(inserter.waitForModifiersReleased());
        // With nothing held, a single round asks for each of the five modifiers once and the wait
        // ends.
        QCOMPARE(keys.keysAsked, (std::vector<std::uint16_t>{vk::control, vk::menu, vk::shift, vk::lwin, vk::rwin}));

        keys.keysDown = {vk::rwin};
        QTimer::singleShot(150, [&] { keys.keysDown.clear(); });
        test::await(inserter.waitForModifiersReleased());
        QVERIFY(keys.keysDown.empty());

        keys.keysDown = {vk::shift};  // held for good: gives up after about 2 s
        keys.keysAsked.clear();
        QElapsedTimer heldFor;
        heldFor.start();
        test::await(inserter.waitForModifiersReleased());
        // Shift is asked for once per round, so its count is the number of rounds: the quick
        // checks followed by the slow ones.
        QCOMPARE(std::count(keys.keysAsked.begin(), keys.keysAsked.end(), vk::shift),
                 TextInserter::quickKeyChecks + TextInserter::slowKeyChecks);
        QVERIFY2(heldFor.elapsed() >= 1900, qPrintable(QString::number(heldFor.elapsed())));

        // The shortcut's own key, still down after its modifiers are up, is waited for too,
        // then forgotten once seen released.
        keys.keysDown = {vk::space};
        inserter.shortcutPressed(vk::space);
        QTimer::singleShot(150, [&] { keys.keysDown.clear(); });
        QElapsedTimer t;
        t.start();
        test::await(inserter.waitForModifiersReleased());
        // The release comes after 150 ms; 10 ms are allowed for timer inaccuracy.
        QVERIFY2(t.elapsed() >= 140, qPrintable(QString::number(t.elapsed())));
        keys.keysDown = {vk::space};  // typed later, unrelated to any shortcut
        keys.keysAsked.clear();
        test::await(inserter.waitForModifiersReleased());
        // Five questions are the modifiers alone. A sixth would mean that the space key was still
        // remembered from the shortcut.
        QCOMPARE(keys.keysAsked.size(), std::size_t(5));
    }

    void menuBarAndForeground() {
        TextInserter inserter(keys, clipboard);
        inserter.keepMenuBarClosed();
        QVERIFY(keys.allEvents() == (std::vector<KeyEvent>{down(232), up(232)}));
        inserter.allowNextWindowInFront();
        QCOMPARE(keys.foregroundAllowed, 1);
    }
};

// The guiless main creates a QCoreApplication, enough for the timers and needing no display. The
// .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTextInserter)
#include "tst_text_inserter.moc"
