// The X11 layer's other services on the headless desktop: the focus probe, global
// shortcuts, the settings window, idle time, sound and the microphone.
#include <QApplication>
#include <QFileInfo>
#include <QtTest>
#include <algorithm>
#include <optional>

#include "core/async.h"
#include "input/focused_element.h"
#include "platform/key_event.h"
#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/x11/atspi_focus_probe.h"
#include "platform/x11/x11_hotkey_service.h"
#include "support/desktop.h"
#include "support/test_support.h"

using namespace orvane;

// Runs the X11 services against real programs through one Platform that all the test slots share.
// A typical slot has m_desktop start a program, waits for its window, gives it the focus and then
// polls a service with waitUntil, because the X server and the other programs answer in their own
// time. As the Platform outlives each slot, a shortcut registered or a recording started in one
// has to be ended there, before the locals its callbacks refer to are gone and the next slot
// begins.
class TestX11Desktop : public QObject {
    Q_OBJECT
public:
    explicit TestX11Desktop(test::HeadlessDesktop& desktop) : m_desktop(desktop), m_platform(createPlatform()) {}

private:
    test::HeadlessDesktop& m_desktop;
    Platform m_platform;
    // Shared by all title makers, so a generated title is never used twice and a window left from
    // an earlier row cannot be taken for the new one.
    int m_serial = 0;

    // Returns the window's id, or zero when no window came up, so callers can pass the result
    // straight to QVERIFY. The result of focusWindow is not looked at: a non-zero id promises a
    // window, not the focus.
    unsigned long startTarget(const QStringList& extra, const QString& titleWanted = {}) {
        const QString title = titleWanted.isEmpty() ? QString("desk-target-%1").arg(++m_serial) : titleWanted;
        m_desktop.launch(ORVANE_QT_TARGET, QStringList{"--title", title} + extra);
        // The title is used as a pattern, anchored at both ends: without the anchors
        // "desk-target-1" would also match "desk-target-10".
        const auto window = m_desktop.waitForWindow("^" + title + "$");
        if (window) m_desktop.focusWindow(window);
        return window;
    }

    unsigned long startGtkTarget(const QString& focus) {
        const QString title = QString("gtk-target-%1").arg(++m_serial);
        m_desktop.launch(ORVANE_GTK_TARGET, {"--title", title, "--focus", focus});
        const auto window = m_desktop.waitForWindow("^" + title + "$");
        if (window) m_desktop.focusWindow(window);
        return window;
    }

private slots:
    // Type and kind are expected separately because one does not settle the other: the editable
    // and the read-only line edit both report 50004, yet only the first is "text". An empty focus
    // marks programs started without a choice of widget.
    void focusOfTextFieldsAndButtons_data() {
        QTest::addColumn<QString>("program");  // "qt" or a program name
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("controlType");
        QTest::addColumn<QString>("kind");
        QTest::newRow("qt line edit") << "qt"
                                      << "line" << 50004 << "text";
        QTest::newRow("qt read-only line edit") << "qt"
                                                << "readonly" << 50004 << "notText";
        QTest::newRow("qt button") << "qt"
                                   << "button" << 50000 << "notText";
        QTest::newRow("qt text area") << "qt"
                                      << "plain" << 50030 << "text";
        QTest::newRow("gtk editor") << "mousepad"
                                    << "" << 50030 << "text";
        QTest::newRow("gtk entry") << "gtk"
                                   << "entry" << 50004 << "text";
        QTest::newRow("gtk read-only text view") << "gtk"
                                                 << "readonly" << 50030 << "notText";
        QTest::newRow("gtk button") << "gtk"
                                    << "button" << 50000 << "notText";
        QTest::newRow("xterm: no accessibility") << "xterm"
                                                 << "" << 50032 << "unknown";
    }
    // The three ways of starting a program meet in one check. Each branch must leave its window in
    // front and the expected process name in `process`.
    void focusOfTextFieldsAndButtons() {
        QFETCH(QString, program);
        QFETCH(QString, focus);
        QFETCH(int, controlType);
        QFETCH(QString, kind);
        QString process = program;
        if (program == "qt") {
            QVERIFY(startTarget({"--focus", focus}));
            process = "qt_text_target";
        } else if (program == "gtk") {
            QVERIFY(startGtkTarget(focus));
            // The GTK target runs under the Python interpreter, so the process carries the
            // interpreter's file name. With python3 linking to python3.11, the name expected is
            // "python3.11".
            process = QFileInfo(QFileInfo("/usr/bin/python3").symLinkTarget()).fileName();
        } else {
            const QString title = QString("probe-%1").arg(++m_serial);
            if (program == "mousepad") {
                // Data kept from an earlier run is removed so that the editor starts afresh, and
                // --disable-server keeps it from handing the start over to an instance already
                // running.
                QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
                m_desktop.launch("mousepad", {"--disable-server"});
                const auto w = m_desktop.waitForWindow("Mousepad");
                QVERIFY(w && m_desktop.focusWindow(w));
            } else {
                m_desktop.launch(program, {"-title", title});
                const auto w = m_desktop.waitForWindow("^" + title + "$");
                QVERIFY(w && m_desktop.focusWindow(w));
            }
        }
        // Accessibility registration trails the window a little.
        std::optional<FocusedElement> element;
        // Only the control type is waited for. The kind, process name and ownership are then
        // checked on that same reading, so the first reading with the right type must be right in
        // everything else too.
        QVERIFY(test::waitUntil([&] {
            element = FocusedElement::read(*m_platform.focus);
            return element && element->controlType() == controlType;
        }));
        QCOMPARE(QString::fromStdString(focusKindName(element->kind())), kind);
        QCOMPARE(QString::fromStdString(element->processName()), process);
        QVERIFY(!element->own());
    }

    // A global shortcut's key grab takes the focus state away from GTK widgets until a few
    // milliseconds after the keys are let go, which is when the text is inserted: the
    // probe read there must still see the read-only view, every time.
    void focusRightAfterTheShortcut() {
        // The callback is empty because only the key grab matters here.
        QVERIFY(m_platform.hotkeys->registerHotkey(mod::control, ' ', [] {}));
        QVERIFY(startGtkTarget("readonly"));
        // The slow part, the view's registration, is waited out before the loop, so that a failure
        // below can only come from the shortcut.
        QVERIFY(test::waitUntil([&] {
            const auto element = FocusedElement::read(*m_platform.focus);
            return element && element->kind() == FocusKind::notText;
        }));
        // Each round reads once, straight after the release. Polling here would wait out the very
        // moment under test and hide a wrong answer.
        for (int i = 0; i < 10; ++i) {
            m_platform.keys->send({{0, 0, vk::control}, {0, 0, vk::space}});
            QTest::qWait(50);
            m_platform.keys->send({{KeyEvent::keyUp, 0, vk::space}, {KeyEvent::keyUp, 0, vk::control}});
            const auto element = FocusedElement::read(*m_platform.focus);
            QVERIFY(element);
            // Only the first two words of the description are compared; whatever follows the type
            // is left out.
            QCOMPARE(QString::fromStdString(element->toString()).section(' ', 0, 1), QString("notText type=50030"));
        }
        m_platform.hotkeys->unregisterAll();
    }

    void focusWithoutAccessibilityBus() {
        QVERIFY(startTarget({"--focus", "line"}));
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        AtspiFocusProbe probe;
        const auto element = FocusedElement::read(probe);
        // Put back before the first check: a failing QVERIFY leaves the slot at once, and the
        // later slots would then run without the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(element);
        // Without the bus the kind is unknown, but the element is still reported, with its process
        // name.
        QCOMPARE(element->kind(), FocusKind::unknown);
        QCOMPARE(element->processName(), std::string("qt_text_target"));
    }

    void hotkeyPressAndConflict() {
        int presses = 0;
        QVERIFY(m_platform.hotkeys->registerHotkey(mod::control | mod::alt, 'K', [&] { ++presses; }));
        m_desktop.run("xdotool", {"key", "ctrl+alt+k"});
        QVERIFY(test::waitUntil([&] { return presses == 1; }));
        // With NumLock on the same shortcut still arrives.
        m_desktop.run("xdotool", {"key", "Num_Lock", "ctrl+alt+k", "Num_Lock"});
        // X matches a grab against the exact modifier state, and NumLock counts as a modifier, so
        // a grab for Control and Alt alone would miss this press. The second Num_Lock switches the
        // lock off again. The count is a running total, hence 2.
        QVERIFY(test::waitUntil([&] { return presses == 2; }));

        // Another client cannot take it, and sees it as not free.
        X11HotkeyService other;
        QVERIFY(!other.isFree(mod::control | mod::alt, 'K'));
        QVERIFY(!other.registerHotkey(mod::control | mod::alt, 'K', [] {}));
        // A conflict concerns the whole combination: the same key with other modifiers stays free.
        QVERIFY(other.isFree(mod::control | mod::shift, 'K'));

        // From here the roles are swapped: the other client takes the combination and the
        // platform's service is the one refused.
        m_platform.hotkeys->unregisterAll();
        QVERIFY(other.isFree(mod::control | mod::alt, 'K'));
        QVERIFY(other.registerHotkey(mod::control | mod::alt, 'K', [] {}));
        // The variants that succeeded before a conflict are released again.
        QVERIFY(!m_platform.hotkeys->registerHotkey(mod::control | mod::alt, 'K', [] {}));
        other.unregisterAll();
        QVERIFY(m_platform.hotkeys->isFree(mod::control | mod::alt, 'K'));
    }

    void panelWindow() {
        QVERIFY(!m_platform.panelWindow->exists());
        // A window named "orvane" of another class is not it.
        QVERIFY(startTarget({}, "orvane"));
        QVERIFY(!m_platform.panelWindow->exists());
        m_desktop.launch(ORVANE_QT_TARGET, {"--title", "orvane", "--app-name", "orvane_desktop"});
        QVERIFY(test::waitUntil([&] { return m_platform.panelWindow->exists(); }));
        // The search prints one id per line and the last is taken: "111\n222\n" gives 222. No
        // match gives zero, which the next check catches.
        const unsigned long window =
            m_desktop.run("xdotool", {"search", "--class", "^orvane_desktop$"}).trimmed().split('\n').last().toULong();
        QVERIFY(window);
        // Minimized first, and waited for, so that show() has to restore the window as well as
        // activate it; a window already active would pass the check below without it.
        m_desktop.run("xdotool", {"windowminimize", "--sync", QString::number(window)});
        m_platform.panelWindow->show();
        QVERIFY(test::waitUntil(
            [&] { return m_desktop.run("xdotool", {"getactivewindow"}).trimmed().toULong() == window; }));
        m_platform.panelWindow->close();
        QVERIFY(test::waitUntil([&] { return !m_platform.panelWindow->exists(); }));
    }

    // The window in front is the one the window manager made active, told apart from another
    // window of the same program.
    void foregroundWindow() {
        const unsigned long first = startTarget({});
        const unsigned long second = startTarget({});
        QVERIFY(first && second);
        QVERIFY(test::waitUntil([&] { return m_platform.foreground->current() == second; }));
        // Going back to the older window shows that the answer follows the activation and not the
        // order of creation.
        m_desktop.focusWindow(first);
        QVERIFY(test::waitUntil([&] { return m_platform.foreground->current() == first; }));
    }

    void idleTime() {
        // Two moves, so that the pointer really travels even if it already stood at one of the
        // points.
        m_desktop.run("xdotool", {"mousemove", "10", "10", "mousemove", "20", "20"});
        QVERIFY(m_platform.idle->idleMs() < 1000);
        QTest::qWait(300);
        // The bound is 50 ms below the wait, leaving room for timer tolerance.
        QVERIFY(m_platform.idle->idleMs() >= 250);
    }

    void soundOutput() {
        QVERIFY(m_platform.sound->outputCount() >= 1);
        QCOMPARE(m_platform.sound->defaultMicrophoneName(), std::string("Virtual_microphone"));
        QVERIFY(m_platform.sound->play({0, 0, 0, 0}, true));
        m_platform.sound->stop();
    }

    void recorderHearsSpeech() {
        const QString wav = m_desktop.stateDir() + "/speech.wav";
        QCOMPARE(m_desktop.run("espeak-ng", {"-w", wav, "hello, this is a dictation test"}), QByteArray());
        const auto devices = m_platform.recorder->inputDevices();
        QVERIFY(!devices.empty());
        QCOMPARE(devices.front().label, std::string("Virtual_microphone"));

        QByteArray audio;
        // A start value the recorder does not report, so that an end with an empty error, the
        // normal one, differs from no end at all.
        QString ended = "running";
        test::await(m_platform.recorder->start(
            "",
            [&](std::span<const std::uint8_t> c) { audio.append(reinterpret_cast<const char*>(c.data()), c.size()); },
            [&](const std::string& error) { ended = QString::fromStdString(error); }));
        // Sound must be flowing before the speech is played, or its beginning could be missed.
        QVERIFY(test::waitUntil([&] { return !audio.isEmpty(); }, std::chrono::seconds(3)));
        // A second start is refused while the first recording goes on, and the speech below is
        // still heard by the first.
        QVERIFY_THROWS_EXCEPTION(PlatformError, test::await(m_platform.recorder->start("", {}, {})));
        test::await(runProcess("paplay", {"-d", "mic_in", wav}));
        // Gives the last of the speech time to pass through the sound buffers before the recording
        // stops.
        test::await(delay(std::chrono::milliseconds(300)));
        test::await(m_platform.recorder->stop());
        QCOMPARE(ended, QString());
        // Samples are 16 bits wide, so an odd byte count would mean one was cut in half.
        QVERIFY(audio.size() % 2 == 0);
        // Speech, not silence, reached us: some samples are loud.
        const auto* samples = reinterpret_cast<const std::int16_t*>(audio.constData());
        int loud = 0;
        // Each comparison adds 0 or 1: samples 3500, -4000 and 200 count as 2.
        for (qsizetype i = 0; i < audio.size() / 2; ++i) loud += std::abs(samples[i]) > 3000;
        QVERIFY2(loud > 100, qPrintable(QString::number(loud)));
    }

    void recorderEndsWhenItsMicrophoneGoes() {
        // A second microphone, chosen by its id and removed while it records.
        const QString module = QString::fromUtf8(
            m_desktop
                .run("pactl", {"load-module", "module-remap-source", "source_name=spare_mic", "master=mic_in.monitor",
                               "source_properties=device.description=Spare_microphone"})
                .trimmed());
        // pactl prints the index of the loaded module, which is needed below to unload it; nothing
        // printed means the load failed.
        QVERIFY(!module.isEmpty());
        const auto devices = m_platform.recorder->inputDevices();
        QVERIFY(std::any_of(devices.begin(), devices.end(), [](const AudioInputDevice& d) {
            return d.id == "spare_mic" && d.label == "Spare_microphone";
        }));
        QByteArray audio;
        // Empty until the end callback runs, which tells "still recording" from an end with an
        // empty error.
        std::optional<QString> ended;
        test::await(m_platform.recorder->start(
            "spare_mic",
            [&](std::span<const std::uint8_t> c) { audio.append(reinterpret_cast<const char*>(c.data()), c.size()); },
            [&](const std::string& error) { ended = QString::fromStdString(error); }));
        QVERIFY(test::waitUntil([&] { return !audio.isEmpty(); }, std::chrono::seconds(3)));
        m_desktop.run("pactl", {"unload-module", module});
        QVERIFY(test::waitUntil([&] { return ended.has_value(); }, std::chrono::seconds(3)));
        QCOMPARE(*ended, QString("the microphone was disconnected"));
        // The recorder must have left the recording state by itself, as stop() is not called here.
        QVERIFY(!m_platform.recorder->isRecording());
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestX11Desktop)
#include "tst_x11_desktop.moc"
