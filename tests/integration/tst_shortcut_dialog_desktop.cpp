// The shortcut dialog on the headless desktop, with keys pressed by xdotool and global
// shortcuts held by real X clients: a combination another program holds is refused, and
// the user's current shortcut, held by the pill, reaches the dialog instead of the pill.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "l10n/l10n.h"
#include "panel/settings/shortcut_dialog.h"
#include "platform/x11/x11_hotkey_service.h"
#include "support/desktop.h"
#include "support/test_support.h"

using namespace orvane;

class TestShortcutDialogDesktop : public QObject {
    Q_OBJECT
public:
    explicit TestShortcutDialogDesktop(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;

private slots:
    void initTestCase() { useLanguage("en"); }

    void realKeysAndRealOwners() {
        X11HotkeyService pill;  // holds the user's current shortcut, as the pill does
        int pillPresses = 0;
        QVERIFY(pill.registerHotkey(mod::control, ' ', [&] { ++pillPresses; }));
        X11HotkeyService other;  // another program
        QVERIFY(other.registerHotkey(mod::control | mod::alt, 'K', [] {}));
        X11HotkeyService mine;  // the settings process's own free tests

        // Mapped by the X server itself: the window manager's placement is not under test.
        auto* dialog = new ShortcutDialog("ctrl+space", "Press it.", mine, nullptr);
        dialog->setWindowFlag(Qt::X11BypassWindowManagerHint);
        Future<std::optional<QVariant>> result = dialog->ask();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, 10000));
        QVERIFY(test::waitUntil([&] { return dialog->keyboardGrabbed(); }));

        m_desktop.run("xdotool", {"key", "ctrl+alt+k"});
        QVERIFY(test::waitUntil([&] { return !dialog->error().isEmpty(); }));
        QCOMPARE(dialog->error(), QString("Ctrl+Alt+K is already used by another program."));
        QVERIFY(!dialog->saveButton()->isEnabled());

        m_desktop.run("xdotool", {"key", "ctrl+space"});
        QVERIFY(test::waitUntil([&] { return dialog->captured().has_value(); }));
        QCOMPARE(*dialog->captured(), QString("ctrl+space"));
        QCOMPARE(pillPresses, 0);

        m_desktop.run("xdotool", {"key", "ctrl+alt+j"});
        QVERIFY(test::waitUntil([&] { return dialog->captured() == std::optional<QString>("ctrl+alt+j"); }));
        dialog->saveButton()->click();
        QVERIFY(result.isReady());
        QCOMPARE(result.get(), std::optional<QVariant>(QString("ctrl+alt+j")));

        // Closed, it gives the keyboard back: the pill's shortcut works again.
        delete dialog;
        QTest::qWait(200);
        m_desktop.run("xdotool", {"key", "ctrl+space"});
        QVERIFY(test::waitUntil([&] { return pillPresses == 1; }));
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestShortcutDialogDesktop)
#include "tst_shortcut_dialog_desktop.moc"
