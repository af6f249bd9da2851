// The shortcut dialog driven by real key events, and the texts-by-language page alone.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "l10n/l10n.h"
#include "panel/settings/shortcut_dialog.h"
#include "panel/settings/texts_by_language_page.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/hotkey_service.h"
#include "support/test_support.h"

using namespace orvane;

// QFETCH and addColumn carry their values through QVariant, so the optional types used as data
// columns must be known to the meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QVariant>)

namespace {

// One key press of a sequence: "ctrl+alt+k", "ctrl" (the Ctrl key alone, held), "a", "f5",
// "alt+shift+a".
void press(QWidget* target, const QString& keys) {
    // Modifiers add up over the parts while key is overwritten, so the last part names the key
    // that is sent. "ctrl+alt+k" ends as Control|Alt with Key_K; "ctrl" alone ends as Key_Control
    // with the Control modifier.
    Qt::KeyboardModifiers modifiers;
    int key = 0;
    for (const QString& part : keys.split('+')) {
        if (part == "ctrl") {
            modifiers |= Qt::ControlModifier;
            key = Qt::Key_Control;
        } else if (part == "alt") {
            modifiers |= Qt::AltModifier;
            key = Qt::Key_Alt;
        } else if (part == "shift") {
            modifiers |= Qt::ShiftModifier;
            key = Qt::Key_Shift;
        } else if (part == "space") {
            key = Qt::Key_Space;
        } else if (part.startsWith('f') && part.size() > 1) {
            // The size test leaves a lone "f" to the letter branch. "f5" gives Key_F1 + 5 - 1,
            // which is Key_F5.
            key = Qt::Key_F1 + part.mid(1).toInt() - 1;
        } else if (part == "1") {
            key = Qt::Key_1;
        } else {
            // Qt's letter keys are consecutive, so 'k' is Key_A + 10. Only lower-case letters map
            // correctly.
            key = Qt::Key_A + (part.at(0).unicode() - 'a');
        }
    }
    QTest::keyPress(target, Qt::Key(key), modifiers);
    QTest::keyRelease(target, Qt::Key(key), modifiers);
}

}  // namespace

// Each test opens a dialog over a shared fake hotkey service, feeds it keys and checks both the
// dialog's state and the future returned by ask(). Keys arrive by two routes: Qt events sent to
// the dialog, and presses given to the fake service, as when a global shortcut is matched first.
// The service also records the free tests it was asked for, which shows whether the dialog decided
// by itself. The last two tests use the texts page alone and need no service.
class TestShortcutDialog : public QObject {
    Q_OBJECT
    FakeHotkeyService hotkeys;
    QWidget window;

private slots:
    // The expected messages are written out in English, so the language is set before any test or
    // data function runs.
    void initTestCase() {
        useLanguage("en");
        window.resize(400, 400);
        window.show();
    }
    // Qt Test calls this before every data row too, so each row starts with Ctrl+Alt+K as the one
    // taken combination and counts its free tests from zero.
    void init() {
        hotkeys.taken = {{mod::control | mod::alt, 'K'}};
        hotkeys.freeTests.clear();
    }

    // Sequences of key presses and where they leave the dialog.
    void capture_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<std::optional<QString>>("captured");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("freeTests");
        const QString unusable = orvane::tr().shortcutUnusable();
        const std::optional<QString> none;
        // A modifier on its own is an unfinished shortcut: it gives no error, no capture and no
        // free test.
        QTest::newRow("Ctrl held") << "ctrl+alt+x" << QStringList{"ctrl"} << none << "Ctrl+Alt+X"
                                   << "" << 0;
        QTest::newRow("Ctrl then Space") << "ctrl+alt+x" << QStringList{"ctrl", "ctrl+space"}
                                         << std::optional<QString>("ctrl+space") << "Ctrl+Space"
                                         << "" << 1;
        // An unusable key is refused before the service is asked, hence zero free tests.
        QTest::newRow("letter alone") << "ctrl+alt+x" << QStringList{"a"} << none << "Ctrl+Alt+X" << unusable << 0;
        // The error and the capture are independent here: the bad key sets the message, but Ctrl+D
        // stays captured and can still be saved. The one free test is Ctrl+D's.
        QTest::newRow("a capture survives a bad key") << "ctrl+alt+x" << QStringList{"ctrl+d", "a"}
                                                      << std::optional<QString>("ctrl+d") << "Ctrl+D" << unusable << 1;
        QTest::newRow("Alt+Shift+letter")
            << "ctrl+alt+x" << QStringList{"alt+shift+a"} << none << "Ctrl+Alt+X" << unusable << 0;
        QTest::newRow("digit") << "ctrl+alt+x" << QStringList{"ctrl+1"} << none << "Ctrl+Alt+X" << unusable << 0;
        // Unlike an unusable key, a taken shortcut discards the earlier capture, and the dialog
        // shows the current shortcut again. Both presses reached the free test, so the count is 2.
        QTest::newRow("taken") << "ctrl+alt+x" << QStringList{"ctrl+d", "ctrl+alt+k"} << none << "Ctrl+Alt+X"
                               << "Ctrl+Alt+K is already used by another program." << 2;
        // A successful capture clears the error left by the refused one.
        QTest::newRow("taken, then a free one") << "ctrl+alt+x" << QStringList{"ctrl+alt+k", "ctrl+alt+j"}
                                                << std::optional<QString>("ctrl+alt+j") << "Ctrl+Alt+J"
                                                << "" << 2;
        // Ctrl+Alt+K is in the taken list, yet it is accepted without a free test because it is
        // the shortcut already in use.
        QTest::newRow("the current one, though held")
            << "ctrl+alt+k" << QStringList{"ctrl+alt+k"} << std::optional<QString>("ctrl+alt+k") << "Ctrl+Alt+K"
            << "" << 0;
        QTest::newRow("function key alone") << "ctrl+alt+x" << QStringList{"f5"} << std::optional<QString>("f5") << "F5"
                                            << "" << 1;
    }
    void capture() {
        QFETCH(QString, current);
        QFETCH(QStringList, keys);
        QFETCH(std::optional<QString>, captured);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QFETCH(int, freeTests);
        ShortcutDialog dialog(current, "Press it.", hotkeys, &window);
        Future<std::optional<QVariant>> result = dialog.ask();
        // The range expression is evaluated before the loop variable comes into scope, so the
        // second "keys" still means the fetched list.
        for (const QString& keys : keys) press(&dialog, keys);
        QCOMPARE(dialog.captured(), captured);
        QCOMPARE(dialog.shown(), shown);
        QCOMPARE(dialog.error(), error);
        QCOMPARE(dialog.saveButton()->isEnabled(), captured.has_value());
        QCOMPARE(int(hotkeys.freeTests.size()), freeTests);
        // Capturing a shortcut must not answer the question; that takes the click on Save below.
        QVERIFY(!result.isReady());
        dialog.saveButton()->click();
        QCOMPARE(result.isReady(), captured.has_value());  // a disabled Save does nothing
        // The value is read only where a capture exists, since otherwise the future is still open.
        if (captured) QCOMPARE(result.get(), std::optional<QVariant>(*captured));
    }

    // Closing from the keyboard: Tab and a bare Enter are never shortcuts and, before a
    // capture, do nothing; after one, Enter saves it while Escape and Cancel close with none.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<QVariant>>("result");
        // A saved shortcut comes back as a QString inside the variant; closing without saving
        // gives an empty optional.
        QTest::newRow("Enter") << "enter" << std::optional<QVariant>(QString("ctrl+d"));
        QTest::newRow("keypad Enter") << "keypad" << std::optional<QVariant>(QString("ctrl+d"));
        QTest::newRow("Escape") << "escape" << std::optional<QVariant>();
        QTest::newRow("Cancel") << "cancel" << std::optional<QVariant>();
    }
    void closing() {
        QFETCH(QString, how);
        QFETCH(std::optional<QVariant>, result);
        ShortcutDialog dialog("ctrl+space", "Press it.", hotkeys, &window);
        Future<std::optional<QVariant>> asked = dialog.ask();
        QTest::keyClick(&dialog, Qt::Key_Tab);
        QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // The current shortcut, Ctrl+Space, does not count as a capture, so Enter has nothing to
        // save yet.
        QVERIFY(!asked.isReady());
        QCOMPARE(dialog.error(), QString());
        press(&dialog, "ctrl+d");
        // With a capture in place, the empty result expected for Escape and Cancel shows that they
        // discard it.
        QVERIFY(dialog.captured());
        if (how == "enter")
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (how == "keypad")
            QTest::keyClick(&dialog, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.cancelButton()->click();
        QVERIFY(asked.isReady());
        QCOMPARE(asked.get(), result);
    }

    // Where global shortcuts are matched before any window sees the key (Windows), the dialog
    // takes the hotkey service's key capture while it is open: the pill's own shortcut and a
    // new one reach the dialog, not the pill; a held one is refused; Ctrl+Escape cancels. Once
    // closed, the pill's shortcut works again.
    void capturedKeys() {
        int pillPresses = 0;
        // The handler stands in for the pill: its counter must stay at 0 for as long as the dialog
        // holds the key capture.
        QVERIFY(hotkeys.registerHotkey(mod::control, ' ', [&] { ++pillPresses; }));
        {
            ShortcutDialog dialog("ctrl+space", "Press it.", hotkeys, &window);
            Future<std::optional<QVariant>> asked = dialog.ask();
            QVERIFY(hotkeys.capturing && dialog.keysCaptured());
            hotkeys.press(mod::control, ' ');
            QCOMPARE(dialog.captured(), std::optional<QString>("ctrl+space"));
            hotkeys.press(mod::control | mod::alt, 'K');
            QCOMPARE(dialog.error(), QString("Ctrl+Alt+K is already used by another program."));
            hotkeys.press(mod::control | mod::shift, 123);  // F12
            QCOMPARE(dialog.captured(), std::optional<QString>("ctrl+shift+f12"));
            dialog.saveButton()->click();
            QCOMPARE(asked.get(), std::optional<QVariant>(QString("ctrl+shift+f12")));
            // The capture ends when the dialog is answered, not when it is destroyed: the dialog
            // is still in scope here.
            QVERIFY(!hotkeys.capturing);
            QCOMPARE(pillPresses, 0);
        }
        // The registration outlived the capture, so the same press now reaches the handler.
        QVERIFY(hotkeys.press(mod::control, ' '));
        QCOMPARE(pillPresses, 1);
        ShortcutDialog dialog("ctrl+space", "Press it.", hotkeys, &window);
        Future<std::optional<QVariant>> asked = dialog.ask();
        hotkeys.press(mod::control, 27);  // Escape
        QCOMPARE(asked.get(), std::optional<QVariant>());
        QVERIFY(!hotkeys.capturing);
        // The handler refers to the local counter and the service is shared by all tests, so it
        // must be gone before this function returns.
        hotkeys.unregisterAll();
    }

    // The program's other shortcuts are refused by what they do, whatever order their text
    // names the keys in; the current one and free ones are captured.
    void otherShortcuts() {
        // The first text names Alt before Ctrl, while the press below is read as Ctrl+Alt+V; the
        // two must still match.
        const std::vector<ShortcutDialog::Other> others{{"alt+ctrl+v", ShortcutUse::pasteLast},
                                                        {"ctrl+alt+c", ShortcutUse::correct}};
        ShortcutDialog dialog("ctrl+space", "Press it.", hotkeys, &window, others);
        Future<std::optional<QVariant>> asked = dialog.ask();
        // Ctrl+D is captured first so that the next press shows a refusal dropping an existing
        // capture.
        press(&dialog, "ctrl+d");
        press(&dialog, "ctrl+alt+v");
        QCOMPARE(dialog.captured(), std::nullopt);
        QCOMPARE(dialog.error(), QString("Ctrl+Alt+V is already the shortcut that inserts the last dictation again."));
        QVERIFY(!dialog.saveButton()->isEnabled());
        QVERIFY(hotkeys.freeTests.size() == 1);  // only Ctrl+D was put to the free test
        press(&dialog, "ctrl+alt+c");
        QCOMPARE(dialog.error(), QString("Ctrl+Alt+C is already the shortcut that corrects a word."));
        // After a refusal there is no capture, so Enter leaves the dialog open.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!asked.isReady());
        press(&dialog, "ctrl+space");
        QCOMPARE(dialog.captured(), std::optional<QString>("ctrl+space"));
        QVERIFY(dialog.accessibleDescription().startsWith("Ctrl+Space"));
    }

    // The page starts from the given texts of the four languages only; "Done" gives all
    // four codes in order, trimmed. A field grows with its text up to six lines.
    void textsByLanguage() {
        // Italian is not one of the page's languages, Dutch and German are missing, and the
        // English text has blanks around it to be trimmed.
        const std::map<std::string, QString> given{{"fr", "Bien à vous"}, {"it", "Saluti"}, {"en", " Regards \n"}};
        TextsByLanguagePage page(given, &AppLocalizations::settingsClosingFormula,
                                 &AppLocalizations::settingsFormulaExplanation, &AppLocalizations::settingsNoFormula);
        page.resize(400, 900);
        page.show();
        QCOMPARE(page.field("fr")->toPlainText(), QString("Bien à vous"));
        QVERIFY(!page.field("it"));
        QCOMPARE(page.field("de")->placeholderText(), QString("No formula"));
        // Text made only of blanks and line breaks trims to an empty string, but its language
        // stays in the result.
        page.field("nl")->setPlainText(" \n  \n");
        page.field("de")->setPlainText("Mit freundlichen Grüßen\nAnn");
        const LanguageTexts expected{
            {"fr", "Bien à vous"}, {"nl", ""}, {"de", "Mit freundlichen Grüßen\nAnn"}, {"en", "Regards"}};
        QCOMPARE(page.texts(), expected);

        // The reference height is taken while the field holds two lines of text.
        const int three = page.field("de")->height();
        // Nine lines are already past the limit of six, so going on to eleven must not change the
        // height.
        page.field("de")->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9");
        QVERIFY(page.field("de")->height() > three);
        const int six = page.field("de")->height();
        page.field("de")->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
        QCOMPARE(page.field("de")->height(), six);
    }

    // In the narrowest window, in every language, the header keeps the back button, the
    // whole title and "Done" side by side.
    void textsPageHeaderFits() {
        for (const char* language : {"de", "en", "fr", "nl"}) {
            useLanguage(language);
            for (auto title : {&AppLocalizations::settingsDictionaries, &AppLocalizations::settingsClosingFormula}) {
                QWidget window;  // as in the window: the page takes its width, however narrow
                window.resize(400, 600);
                TextsByLanguagePage page({}, title, &AppLocalizations::settingsFormulaExplanation,
                                         &AppLocalizations::settingsNoFormula, &window);
                page.setGeometry(window.rect());
                window.show();
                // Pending show and layout events must be handled before the geometries are read.
                QApplication::processEvents();
                // The title is found by its text in the language just set, so the lookup has to
                // follow useLanguage.
                QLabel* titleLabel = nullptr;
                for (QLabel* label : page.findChildren<QLabel*>())
                    if (label->text() == (orvane::tr().*title)()) titleLabel = label;
                QVERIFY(titleLabel);
                const QRect back = page.backButton()->geometry();
                const QRect titleArea = titleLabel->geometry();
                // A widget's geometry is relative to its parent, so the button's rectangle is
                // shifted by its parent's position to give page coordinates.
                const QRect done = page.doneButton()->geometry().translated(
                    page.doneButton()->parentWidget()->mapTo(&page, QPoint(0, 0)));
                // The positions go into the failure message, which tells which language and which
                // neighbours collide.
                const QByteArray where = QString("%1: back %2-%3, title %4-%5 (needs %6), done %7-%8")
                                             .arg(language)
                                             .arg(back.left())
                                             .arg(back.right())
                                             .arg(titleArea.left())
                                             .arg(titleArea.right())
                                             .arg(titleLabel->sizeHint().width())
                                             .arg(done.left())
                                             .arg(done.right())
                                             .toUtf8();
                // QRect::right() is left + width - 1, the last column inside. A button 40 wide at
                // 0 ends at 39, so a title starting at 40 passes and one starting at 39 overlaps.
                QVERIFY2(back.right() < titleArea.left() && titleArea.right() < done.left(), where);
                QVERIFY2(done.right() < page.width(), language);
                // A label narrower than its size hint would cut the title off even though nothing
                // overlaps.
                QVERIFY2(titleArea.width() >= titleLabel->sizeHint().width(), language);
            }
        }
        // The chosen language outlasts this function, and the other tests compare English texts.
        useLanguage("en");
    }
};

// Supplies a main() that creates the application object widgets need and runs the private slots as
// tests.
QTEST_MAIN(TestShortcutDialog)
#include "tst_shortcut_dialog.moc"
