// Typing, pasting and copying through the X11 layer into real applications on the
// headless desktop: a Qt window, a GTK window, the GTK editor mousepad and xterm; and the
// user's clipboard, in every format, after a paste.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "core/async.h"
#include "input/focused_element.h"
#include "input/insertion_check.h"
#include "input/text_inserter.h"
#include "platform/x11/atspi_focus_probe.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_key_sender.h"
#include "support/desktop.h"
#include "support/test_support.h"

using namespace orvane;

namespace {

// Every kind of character: ASCII, accents (some missing from a US layout), the euro sign,
// an emoji beyond the BMP, CR LF and LF line breaks.
const QString sample = QString::fromUtf8("Hello, world 123 (a+b)=c?\r\nÀ la française: é è ü ç ñ ß € 😀\nend");
const QString sampleTyped = QString::fromUtf8("Hello, world 123 (a+b)=c?\nÀ la française: é è ü ç ñ ß € 😀\nend");

using orvane::test::readFile;

// A focused window of the given class that owns the clipboard and, once it has lost it, asks
// the new owner for its formats after `askAfterMs` (never when negative), as LibreOffice does
// before it gives up the copy it pastes from. A fake of the office: no office runs here.
class FakeClipboardHolder {
public:
    FakeClipboardHolder(const char* windowClass, int askAfterMs) : m_askAfterMs(askAfterMs) {
        m_d = XOpenDisplay(nullptr);
        m_w = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 0, 0, 200, 100, 0, 0, 0);
        XClassHint hint{const_cast<char*>(windowClass), const_cast<char*>(windowClass)};
        XSetClassHint(m_d, m_w, &hint);
        XStoreName(m_d, m_w, windowClass);
        XMapWindow(m_d, m_w);
        m_clipboard = XInternAtom(m_d, "CLIPBOARD", False);
        XSync(m_d, False);
        m_pump.setInterval(5);
        QObject::connect(&m_pump, &QTimer::timeout, [this] { pump(); });
        m_pump.start();
    }
    ~FakeClipboardHolder() {
        XDestroyWindow(m_d, m_w);
        XCloseDisplay(m_d);
    }
    unsigned long window() const { return m_w; }
    void own() {
        XSetSelectionOwner(m_d, m_clipboard, m_w, CurrentTime);
        XSync(m_d, False);
    }
    // When it asked, on the steady clock; none while it has not.
    std::optional<std::chrono::steady_clock::time_point> askedAt() const { return m_askedAt; }
    // Asks the owner what it holds in `ms`, as LibreOffice does at every change of owner.
    void askIn(int ms) {
        m_askedAt.reset();
        QTimer::singleShot(ms, &m_context, [this] { ask(); });
    }

private:
    void pump() {
        while (XPending(m_d)) {
            XEvent e;
            XNextEvent(m_d, &e);
            if (e.type == SelectionClear && m_askAfterMs >= 0)
                QTimer::singleShot(m_askAfterMs, &m_context, [this] { ask(); });
        }
    }
    void ask() {
        XConvertSelection(m_d, m_clipboard, XInternAtom(m_d, "TARGETS", False), XInternAtom(m_d, "FAKE_TARGETS", False),
                          m_w, CurrentTime);
        XSync(m_d, False);
        m_askedAt = std::chrono::steady_clock::now();
    }
    Display* m_d = nullptr;
    Window m_w = 0;
    Atom m_clipboard = 0;
    int m_askAfterMs = -1;
    std::optional<std::chrono::steady_clock::time_point> m_askedAt;
    QTimer m_pump;
    QObject m_context;  // an ask still to come goes with the holder
};

}  // namespace

class TestX11Typing : public QObject {
    Q_OBJECT
public:
    explicit TestX11Typing(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;
    X11KeySender m_keys;
    X11Clipboard m_clipboard;
    AtspiFocusProbe m_probe;
    int m_serial = 0;

    // Starts the Qt or GTK target with the given widget focused; returns the file mirroring
    // that widget's text. The wait allows for a slow first start; a window that never shows
    // is named, apart from one that shows but does not take the focus.
    QString startTarget(const QString& toolkit, const QString& focus, const QStringList& extra = {}) {
        const QString out = m_desktop.stateDir() + QString("/%1-target-%2.txt").arg(toolkit).arg(++m_serial);
        const QString title = QString("%1-target-%2").arg(toolkit).arg(m_serial);
        const QStringList args = QStringList{"--out", out, "--title", title, "--focus", focus} + extra;
        m_desktop.launch(toolkit == "qt" ? ORVANE_QT_TARGET : ORVANE_GTK_TARGET, args);
        const auto window = m_desktop.waitForWindow("^" + title + "$", 30000);
        if (!window) qWarning("%s did not show its window", qPrintable(title));
        if (!window || !m_desktop.focusWindow(window)) return {};
        return out;
    }

    // The Qt target with its text area focused.
    QString startQtTarget() { return startTarget("qt", "plain"); }

    // The focused element once the accessibility layer reports a text field in front.
    std::optional<FocusedElement> probeTextField() {
        std::optional<FocusedElement> element;
        test::waitUntil([&] {
            element = FocusedElement::read(m_probe);
            return element && element->kind() == FocusKind::text;
        });
        return element;
    }

private slots:
    // A window that drops the keys it is sent: the check after the insertion finds its field
    // as it was, pasted or typed, where the same window taking keys shows the text.
    void droppedKeysAreSeen_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("drops");
        QTest::newRow("pasted, dropped") << true << true;
        QTest::newRow("typed, dropped") << false << true;
        QTest::newRow("pasted, taken") << true << false;
        QTest::newRow("typed, taken") << false << false;
    }
    void droppedKeysAreSeen() {
        QFETCH(bool, paste);
        QFETCH(bool, drops);
        const QString out = startTarget("qt", "plain", drops ? QStringList{"--discard-keys"} : QStringList{});
        QVERIFY(!out.isEmpty());
        const std::optional<FocusedElement> before = probeTextField();
        QVERIFY(before && before->text());
        TextInserter inserter(m_keys, m_clipboard);
        const QString text = QString::fromUtf8("Dictée dans une fenêtre qui perd les touches.");
        if (paste) {
            test::await(inserter.paste(text));
            test::await(inserter.untilPasteRead());
        } else {
            inserter.type(text);
        }
        const InsertionCheck::Verdict verdict =
            test::await(InsertionCheck::confirm(m_probe, text, *before->text(), !paste));
        QCOMPARE(int(verdict.outcome),
                 int(drops ? InsertionCheck::Outcome::unconfirmed : InsertionCheck::Outcome::confirmed));
        if (!drops) QCOMPARE(readFile(out), text);
    }

    // A multi-line dictation into a one-line field: the probe reports the field, the line
    // breaks arrive as spaces, nothing lost, and Return never submits the field. A text area
    // beside it keeps its lines.
    void lineBreaksIntoSingleLineFields_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("singleLine");
        for (const QString toolkit : {"qt", "gtk"}) {
            const QString field = toolkit == "qt" ? "line" : "entry";
            const QString area = toolkit == "qt" ? "plain" : "view";
            QTest::addRow("%s one-line field, typed", qPrintable(toolkit)) << toolkit << field << false << true;
            QTest::addRow("%s one-line field, pasted", qPrintable(toolkit)) << toolkit << field << true << true;
            QTest::addRow("%s text area, typed", qPrintable(toolkit)) << toolkit << area << false << false;
        }
    }
    void lineBreaksIntoSingleLineFields() {
        QFETCH(QString, toolkit);
        QFETCH(QString, focus);
        QFETCH(bool, paste);
        QFETCH(bool, singleLine);
        const QString out = startTarget(toolkit, focus);
        QVERIFY(!out.isEmpty());
        const auto element = probeTextField();
        QVERIFY(element);
        QCOMPARE(element->singleLine(), singleLine);

        const QString dictated = QString::fromUtf8("Première ligne,\r\ndeuxième € 😀\ntroisième");
        const QString fitted = singleLine ? TextInserter::forSingleLine(dictated) : dictated;
        TextInserter inserter(m_keys, m_clipboard);
        if (paste)
            test::await(inserter.paste(fitted));
        else
            inserter.type(fitted);
        const QString expected = QString(fitted).replace("\r\n", "\n");
        QVERIFY2(test::waitUntil([&] { return readFile(out) == expected; }), qPrintable(readFile(out)));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(out + ".submitted"));
    }

    void typeIntoQt() {
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        TextInserter(m_keys, m_clipboard).type(sample);
        QVERIFY2(test::waitUntil([&] { return readFile(out) == sampleTyped; }), qPrintable(readFile(out)));
    }

    void typeIntoMousepadAndCopyItBack() {
        QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        m_desktop.launch("mousepad", {"--disable-server"});
        const auto window = m_desktop.waitForWindow("Mousepad");
        QVERIFY(window);
        QVERIFY(m_desktop.focusWindow(window));
        TextInserter inserter(m_keys, m_clipboard);
        inserter.type(sample);
        // Select all and read it back through the clipboard, as the correction shortcut does.
        test::await(m_clipboard.setText("the user's clipboard"));
        QString copied;
        QVERIFY2(test::waitUntil(
                     [&] {
                         m_keys.send({{0, 0, vk::control}, {0, 0, vk::keyA}, {2, 0, vk::keyA}, {2, 0, vk::control}});
                         // The editor offers its text with CR LF line ends on the clipboard.
                         copied = test::await(inserter.copySelection()).replace("\r\n", "\n");
                         return copied == sampleTyped;
                     },
                     std::chrono::seconds(15)),
                 copied.toUtf8().toHex(' ').constData());
        QCOMPARE(m_clipboard.text().value_or(""), std::string("the user's clipboard"));
    }

    void typeIntoXterm() {
        const QString out = m_desktop.stateDir() + "/xterm.txt";
        m_desktop.launch("xterm", {"-u8", "-fa", "DejaVu Sans Mono", "-title", "xterm-target", "-e", "sh", "-c",
                                   "stty -echo; cat > " + out});
        const auto window = m_desktop.waitForWindow("^xterm-target$");
        QVERIFY(window);
        QVERIFY(m_desktop.focusWindow(window));
        TextInserter(m_keys, m_clipboard).type(sample + "\n");
        // xterm looks for a fallback font for the emoji, which takes seconds on a loaded machine.
        QVERIFY2(test::waitUntil([&] { return readFile(out) == sampleTyped + "\n"; }, std::chrono::seconds(40)),
                 qPrintable(readFile(out)));
    }

    // Characters the layout lacks are bound to spare keys while the target reads them, then
    // the keyboard is exactly as before: no binding left, no key of the layout changed.
    void keyboardAsBeforeOnceTyped() {
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        QVERIFY(test::waitUntil([&] { return m_keys.boundCount() == 0; }));  // earlier texts' bindings gone
        const QByteArray before = m_desktop.run("xkbcomp", {"-xkb", qEnvironmentVariable("DISPLAY"), "-"});
        QVERIFY(before.contains("xkb_symbols"));
        TextInserter(m_keys, m_clipboard).type(sample);
        QVERIFY(m_keys.boundCount() > 0);
        QVERIFY2(test::waitUntil([&] { return readFile(out) == sampleTyped; }), qPrintable(readFile(out)));
        QVERIFY(test::waitUntil([&] { return m_keys.boundCount() == 0; }));
        QCOMPARE(m_desktop.run("xkbcomp", {"-xkb", qEnvironmentVariable("DISPLAY"), "-"}), before);
    }

    void pasteAndRestore() {
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        test::await(m_clipboard.setText("user text"));
        TextInserter inserter(m_keys, m_clipboard);
        const QString text = QString::fromUtf8("pasted: é € 😀 line\nsecond");
        test::await(inserter.paste(text));
        QVERIFY2(test::waitUntil([&] { return readFile(out) == text; }), qPrintable(readFile(out)));
        // Restored after 400 ms, and served to other programs.
        QVERIFY(test::waitUntil([&] { return m_clipboard.text() == std::string("user text"); }));
        const ProcessResult other = test::await(runProcess("xclip", {"-o", "-selection", "clipboard"}));
        QCOMPARE(other.out, QByteArray("user text"));
    }

    // What the user had copied, a picture or rich text, is there again after a paste, byte
    // for byte, for any program to read. The picture is large enough to travel in chunks
    // both ways.
    void clipboardSurvivesAPaste_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("data");
        QImage noise(700, 500, QImage::Format_RGB32);
        QRandomGenerator random(16);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate());
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        noise.save(&png, "PNG");
        QVERIFY(png.data().size() > 1000000);
        QTest::newRow("large image") << "image/png" << png.data();
        QTest::newRow("html") << "text/html"
                              << QByteArray("<meta charset=\"utf-8\"><b>gras \xC3\xA9</b> \xF0\x9F\x98\x80");
    }
    void clipboardSurvivesAPaste() {
        QFETCH(QString, target);
        QFETCH(QByteArray, data);
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        const std::uint32_t before = m_clipboard.sequenceNumber();
        QProcess* owner = m_desktop.launch("xclip", {"-quiet", "-selection", "clipboard", "-t", target, "-i"});
        owner->write(data);
        owner->closeWriteChannel();
        QVERIFY(test::waitUntil([&] { return m_clipboard.sequenceNumber() != before; }));

        // Held until the clipboard is back: an inserter that goes gives up its putting back.
        TextInserter inserter(m_keys, m_clipboard);
        test::await(inserter.paste("dictated words"));
        QVERIFY2(test::waitUntil([&] { return readFile(out) == "dictated words"; }), qPrintable(readFile(out)));
        QByteArray back;
        QVERIFY(test::waitUntil([&] {
            back = test::await(runProcess("xclip", {"-o", "-selection", "clipboard", "-t", target})).out;
            return back == data;
        }));
        const QByteArray targets =
            test::await(runProcess("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"})).out;
        QVERIFY2(targets.split('\n').contains(target.toUtf8()), targets.constData());
        QVERIFY(!m_clipboard.text());
    }

    void clipboardOfAnotherProcess() {
        const std::uint32_t before = m_clipboard.sequenceNumber();
        QProcess* owner = m_desktop.launch("xclip", {"-quiet", "-selection", "clipboard", "-i"});
        owner->write("from another process");
        owner->closeWriteChannel();
        QVERIFY(test::waitUntil([&] { return m_clipboard.sequenceNumber() != before; }));
        QCOMPARE(m_clipboard.text().value_or(""), std::string("from another process"));
        // Its owner gone, the clipboard holds no text, and that counts as a change.
        const std::uint32_t owned = m_clipboard.sequenceNumber();
        owner->kill();
        owner->waitForFinished();
        QVERIFY(test::waitUntil([&] { return m_clipboard.sequenceNumber() != owned; }));
        QVERIFY(!m_clipboard.text());
    }

    // Another client took the clipboard after this process last heard from the X server;
    // setting ours must still win, whether that owner is still there or gone.
    void takeTheClipboardBack_data() {
        QTest::addColumn<bool>("ownerGone");
        QTest::newRow("owner still there") << false;
        QTest::newRow("owner gone") << true;
    }
    void takeTheClipboardBack() {
        QFETCH(bool, ownerGone);
        const std::uint32_t before = m_clipboard.sequenceNumber();
        QProcess* owner = m_desktop.launch("xclip", {"-quiet", "-selection", "clipboard", "-i"});
        owner->write("theirs");
        owner->closeWriteChannel();
        QVERIFY(test::waitUntil([&] { return m_clipboard.sequenceNumber() != before; }));
        if (ownerGone) {
            owner->kill();
            owner->waitForFinished();
        }
        test::await(m_clipboard.setText("ours"));
        const ProcessResult other = test::await(runProcess("xclip", {"-o", "-selection", "clipboard"}));
        QCOMPARE(other.out, QByteArray("ours"));
        if (!ownerGone) {
            owner->kill();
            owner->waitForFinished();
        }
    }

    // The selection of a Qt application, whose clipboard serves no request older than its
    // ownership, taken after this process last heard from the X server.
    void copyFromAQtApplication() {
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        TextInserter inserter(m_keys, m_clipboard);
        inserter.type("selected words");
        QVERIFY(test::waitUntil([&] { return readFile(out) == "selected words"; }));
        m_keys.send({{0, 0, vk::control}, {0, 0, vk::keyA}, {2, 0, vk::keyA}, {2, 0, vk::control}});
        QCOMPARE(test::await(inserter.copySelection()), QString("selected words"));
    }

    // LibreOffice, focused and owning the clipboard, pastes a copy of its own until it has asked
    // the new owner anything: the text put on the clipboard is placed once it has asked, or
    // after a second where it never does. Any other application is not waited for. Its own
    // content put back (a paste's or a copy's put-back) carries its own mark: it takes itself
    // for the owner still, and the next text is placed once it has asked again.
    void placedOnceTheOfficeKnows_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("askAfterMs");
        QTest::addColumn<bool>("afterPutBack");
        QTest::addColumn<bool>("waited");
        QTest::newRow("LibreOffice asks") << "libreoffice-writer" << 300 << false << true;
        QTest::newRow("LibreOffice never asks") << "soffice" << -1 << false << true;
        QTest::newRow("another application") << "mousepad" << 300 << false << false;
        QTest::newRow("LibreOffice, after its own put back") << "libreoffice-writer" << 300 << true << true;
        QTest::newRow("another application, after a put-back") << "mousepad" << 300 << true << false;
    }
    void placedOnceTheOfficeKnows() {
        QFETCH(QString, windowClass);
        QFETCH(int, askAfterMs);
        QFETCH(bool, afterPutBack);
        QFETCH(bool, waited);
        FakeClipboardHolder holder(qPrintable(windowClass), askAfterMs);
        QVERIFY(m_desktop.focusWindow(holder.window()));
        holder.own();
        if (afterPutBack) {
            test::await(m_clipboard.setText("its own, put back"));
            QVERIFY(test::waitUntil([&] { return holder.askedAt().has_value(); }));
            holder.askIn(askAfterMs);
        }
        const auto start = std::chrono::steady_clock::now();
        test::await(m_clipboard.setText("dictated"));
        const auto placed = std::chrono::steady_clock::now();
        QCOMPARE(m_clipboard.text().value_or(""), std::string("dictated"));
        if (askAfterMs >= 0) {
            QCOMPARE(holder.askedAt().has_value() && *holder.askedAt() <= placed, waited);
        } else {
            QVERIFY(placed - start >= std::chrono::milliseconds(900));
        }
    }

    void copyWithNothingSelected() {
        const QString out = startQtTarget();
        QVERIFY(!out.isEmpty());
        test::await(m_clipboard.setText("kept"));
        QCOMPARE(test::await(TextInserter(m_keys, m_clipboard).copySelection()), QString());
        QCOMPARE(m_clipboard.text().value_or(""), std::string("kept"));
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestX11Typing)
#include "tst_x11_typing.moc"
