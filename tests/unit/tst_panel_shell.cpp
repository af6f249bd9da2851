// The building blocks and the navigation of the settings process: rows and their measures,
// cards and their separators, pages, the choice sheet, dialogs, notices and the browser.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

#include "cloud/environment.h"
#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/footer.h"
#include "panel/shell/form_row.h"
#include "panel/shell/header.h"
#include "panel/shell/modal_dialog.h"
#include "panel/shell/navigator.h"
#include "panel/shell/notice.h"
#include "panel/shell/open_in_browser.h"
#include "panel/shell/page.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/row.h"
#include "panel/shell/toggle_switch.h"
#include "panel/shell/version.h"
#include "panel/shell/window_fit.h"
#include "platform/fake/fake_web_browser.h"
#include "ui/icon_button.h"
#include "ui/link_text.h"
#include "ui/palette.h"

using namespace orvane;

// Lets std::optional<QString> serve as a test data column, which choiceSheet_data needs: its
// expected result has to tell "no choice" (an empty optional) from a chosen code.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds the content shared by most row tests. The action is an empty callback, there only so that
// the row counts as one that reacts; a test that counts presses puts its own callback in its
// place. A missing value (nullopt) and an empty string are different inputs and are passed on as
// they come, because the row places its trailing icon differently for each.
Row::Content rowContent(const QString& title, std::optional<QString> value, bool action, bool opensPage = true) {
    Row::Content c;
    c.icon = Icons::Icon::check;
    c.tile = palette::darkBlue;
    c.title = title;
    c.value = std::move(value);
    if (action) c.action = [] {};
    c.opensPage = opensPage;
    return c;
}

// Draws a widget into an image of one pixel per logical pixel, so the pixel tests can use widget
// coordinates directly. The fill comes first because a new QImage holds undefined memory: a spot
// the widget leaves unpainted would otherwise differ at random between two grabs.
QImage grab(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

}  // namespace

// Each test builds its widgets afresh and checks them in one of three ways: by the geometry they
// compute, by the pixels they draw, or by the events they answer. Pages, sheets and dialogs are
// opened without blocking and hand back a future, so a test opens one, closes it in some way, and
// then looks at whether the future is ready and what it holds.
class TestPanelShell : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test function and every data row. The expected texts are
    // English, so a test may switch the language, as versionLine does, and leave it switched
    // without upsetting the next one.
    void init() { useLanguage("en"); }

    // The limits follow from fixed deductions: 54 in every case, 90 more for a value and 24 more
    // for an action. At 400 wide that gives 400 - 54 = 346 for the title alone, 346 - 90 = 256
    // with a value, and 256 - 24 = 232 with both.
    void titleWidthRule_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("action");
        QTest::addColumn<int>("limit");
        QTest::newRow("title alone") << 400 << false << "" << false << 346;
        QTest::newRow("with value") << 400 << true << "x" << false << 256;
        QTest::newRow("with value and action") << 400 << true << "x" << true << 232;
        // An empty string takes no room from the title, so only the action is deducted: 346 - 24 =
        // 322.
        QTest::newRow("empty value counts as none") << 400 << true << "" << true << 322;
        // 100 - 54 - 90 - 24 would be -68; the limit stops at 0, so no caller gets a negative
        // width.
        QTest::newRow("too narrow") << 100 << true << "x" << true << 0;
    }
    void titleWidthRule() {
        QFETCH(int, width);
        QFETCH(bool, hasValue);
        QFETCH(QString, value);
        QFETCH(bool, action);
        QFETCH(int, limit);
        // The flag is a column of its own because the value column alone cannot express a missing
        // value: its empty string already stands for a value that is present but empty.
        const std::optional<QString> v = hasValue ? std::optional(value) : std::nullopt;
        QCOMPARE(Row::titleWidthLimit(width, v, action), limit);
    }

    // Where the trailing icon sits, and whether a row reacts at all.
    void trailingIconAndAction() {
        // The rows are measured without being shown: geometry() works from the size it is given,
        // not from the widget's own.
        const QSize size(500, 44);
        const Row noValue(rowContent("Language", std::nullopt, true));
        const auto g1 = noValue.geometry(size);
        QVERIFY(g1.trailing.left() < g1.title.right() + 10);  // right after the title
        // Here an empty value does not act like a missing one. It takes no width from the title,
        // but it still sends the icon to the right end, 12 pixels from the edge, where a row
        // without a value keeps the icon beside its title.
        const Row emptyValue(rowContent("Language", QString(), true));
        QCOMPARE(emptyValue.geometry(size).trailing.right(), 500.0 - 12);  // at the right end
        const Row value(rowContent("Language", QString("English"), true));
        const auto g3 = value.geometry(size);
        QCOMPARE(g3.trailing.right(), 500.0 - 12);
        // The value starts exactly 12 pixels after the title and has to end before the icon, so
        // the three never overlap.
        QCOMPARE(g3.value.left(), g3.title.right() + 12);
        QVERIFY(g3.value.right() <= g3.trailing.left());

        int taps = 0;
        auto inert = rowContent("Version", QString("1"), false);
        Row inertRow(inert);
        // Without an action there is no trailing icon either, so a row that does nothing does not
        // look as if it could be pressed.
        QVERIFY(inertRow.geometry(size).trailing.isEmpty());
        auto active = rowContent("Microphone", QString("Default"), false);
        active.action = [&] { ++taps; };
        Row activeRow(active);
        // mouseClick presses the middle of the widget, so both rows need a real size first. They
        // share one counter: a total of 1 shows that the active row fired once.
        inertRow.resize(size);
        activeRow.resize(size);
        QTest::mouseClick(&inertRow, Qt::LeftButton);
        QTest::mouseClick(&activeRow, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    // A long title takes a second line, then is cut; title and value are never drawn over
    // each other.
    void longTextsAreCut() {
        Row row(rowContent(QString(60, 'W'), QString(60, 'V'), true));
        const auto g = row.geometry(QSize(400, 44));
        // The limit is asked for with a one-letter value although the row holds sixty: what counts
        // is that there is a value, not how long it is. With value and action at 400 wide the
        // title gets at most 232.
        QVERIFY(int(g.title.width()) <= Row::titleWidthLimit(400, QString("V"), true));
        QCOMPARE(g.titleLines.size(), 2);
        // The second line ends in an ellipsis, the sign that the title was cut there instead of
        // running on to a third line.
        QVERIFY(g.titleLines[1].endsWith(QChar(0x2026)));
        QVERIFY(row.heightForWidth(400) > 44);
        QVERIFY(g.value.left() >= g.title.right());
        // However long the title is, some width must remain for the value.
        QVERIFY(g.value.width() > 0);
    }

    // At the smallest window (a card 368 wide), a title beside which the value would be cut
    // takes two lines where they hold it whole, and the value is then drawn whole; where two
    // lines would not free enough room, the title stays as it was and the value is cut.
    void valueKeptWholeAtTheSmallestWidth_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valueWhole");
        // The texts are taken straight from the German and French tables without switching the
        // current language, so these rows follow the real translations: a longer translation that
        // no longer fits fails here.
        const AppLocalizations& de = lookupAppLocalizations("de");
        const AppLocalizations& fr = lookupAppLocalizations("fr");
        QTest::newRow("de gender") << "de" << de.settingsGender() << de.genderUnspecified() << true;
        QTest::newRow("de deletion") << "de" << de.settingsAutomaticDeletion() << de.settingsNotSet() << true;
        QTest::newRow("fr gender") << "fr" << fr.settingsGender() << fr.genderUnspecified() << true;
        QTest::newRow("fr deletion") << "fr" << fr.settingsAutomaticDeletion() << fr.settingsNotSet() << true;
        // The opposite case: a short title has nothing to give up by wrapping, so the value is the
        // one that is cut.
        QTest::newRow("a value no title can make room for")
            << "en" << QString("Microphone") << QString("Built-in Audio Analog Stereo with a long name") << false;
    }
    void valueKeptWholeAtTheSmallestWidth() {
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(bool, valueWhole);
        // 368 is the minimum window width of 400 less a margin of 16 on each side, the margins the
        // screen in snapshots() uses.
        constexpr int width = 368;
        Row row(rowContent(title, value, true, false));
        // The height must come from heightForWidth for the same width, since a title on two lines
        // makes the row taller than 44.
        const auto g = row.geometry(QSize(width, row.heightForWidth(width)));
        // Joining the lines again must give the title back, which shows that wrapping broke it
        // between words and neither dropped nor shortened anything.
        QCOMPARE(g.titleLines.join(' ').simplified(), title.simplified());
        // Each line is measured here with the title's font instead of relying on the row's own
        // figures; half a pixel is allowed for rounding.
        for (const QString& line : g.titleLines)
            QVERIFY(QFontMetricsF(palette::font(16)).horizontalAdvance(line) <= g.title.width() + 0.5);
        // Whether the value is whole is worked out from its font and the width it was given: it is
        // cut exactly when its text is wider than its rectangle.
        const bool whole = QFontMetricsF(palette::font(15)).horizontalAdvance(value) <= g.value.width();
        QCOMPARE(whole, valueWhole);
        QVERIFY(g.value.left() >= g.title.right());
        // A row is taller than 44 if and only if its title has two lines, so a wrapped title
        // always gets its height and a single line never leaves a gap.
        QCOMPARE(row.heightForWidth(width) > 44, g.titleLines.size() == 2);
    }

    // The window on its screen, in logical pixels: 1920 × 1080 at 100 % and at 200 % (960 ×
    // 540 less a task bar), and a screen offset to the right of another. The frame stays on
    // the screen and the minimum size gives way to a screen smaller than it.
    void windowFitsTheScreen_data() {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("content");
        QTest::addColumn<QSize>("minimum");
        // The expected places fit a frame of 40 above the content and 8 on the other sides,
        // centred as a whole. Across: (1920 - 440) / 2 = 740. Down: the framed height is 640 + 48
        // = 688, (1040 - 688) / 2 = 176, and the content starts 40 lower, at 216.
        QTest::newRow("100 %") << QSize(440, 640) << QRect(0, 0, 1920, 1040) << QRect(740, 216, 440, 640)
                               << QSize(400, 520);
        // 640 + 48 does not fit into 520, so the content shrinks to 520 - 48 = 472. The minimum
        // height drops from 520 to 472 with it; otherwise the window could not take the size that
        // fits.
        QTest::newRow("200 %") << QSize(440, 640) << QRect(0, 0, 960, 520) << QRect(260, 40, 440, 472)
                               << QSize(400, 472);
        // The area's own origin counts: 1920 + (960 - 440) / 2 = 2180. Leaving it out would put
        // the window on the first screen. The height is 540 - 48 = 492.
        QTest::newRow("second screen, 200 %")
            << QSize(440, 640) << QRect(1920, 0, 960, 540) << QRect(2180, 40, 440, 492) << QSize(400, 492);
        // The two directions are limited separately. The width is cut to 800 - 16 = 784, while the
        // wanted height of 300 is raised to the minimum of 520, which still fits: (600 - 568) / 2
        // + 40 = 56.
        QTest::newRow("wider than the screen")
            << QSize(1200, 300) << QRect(0, 0, 800, 600) << QRect(8, 56, 784, 520) << QSize(400, 520);
    }
    void windowFitsTheScreen() {
        QFETCH(QSize, wanted);
        QFETCH(QRect, area);
        QFETCH(QRect, content);
        QFETCH(QSize, minimum);
        const windowFit::Fit fit = windowFit::fit(wanted, QSize(400, 520), area);
        QCOMPARE(fit.content, content);
        QCOMPARE(fit.minimum, minimum);
        // The content alone could fit while its title bar lies off the screen, so the check adds
        // the frame before comparing.
        QVERIFY(area.contains(fit.content.marginsAdded(windowFit::assumedFrame)));
    }

    // The keyboard on the shared blocks: Enter and Space press a focused row, a form line
    // and a button alike; a line whose control takes the focus (a text field) leaves it to
    // the control; Escape closes a page, and the focus returns to what opened it.
    void keyboard() {
        // The first half presses the blocks in an ordinary window; the second half closes a page
        // in a Navigator. Both wait for their window to become active, because focusWidget() is
        // null while none of the program's windows is.
        applyPanelLook();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        int taps = 0;
        auto content = rowContent("Insertion", QString("Simulated typing"), true);
        content.action = [&] { ++taps; };
        auto* row = new Row(content);
        auto* line = new FormRow("Country", new QLabel("Belgium"), [&] { ++taps; });
        auto* field = new QLineEdit;
        auto* fieldLine = new FormRow("User", field, [&] { field->setFocus(); });
        auto* button = new QPushButton("Log in");
        connect(button, &QPushButton::clicked, [&] { ++taps; });
        for (QWidget* w : std::initializer_list<QWidget*>{row, line, fieldLine, button}) layout->addWidget(w);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A row is announced as one control, with title and value in one name.
        QCOMPARE(row->accessibleName(), QString("Insertion, Simulated typing"));
        // The line around a text field must not take the focus itself, or Tab would stop twice for
        // one field; the Tab steps further down rely on this.
        QCOMPARE(fieldLine->focusPolicy(), Qt::NoFocus);
        int expected = 0;
        for (QWidget* target : std::initializer_list<QWidget*>{row, line, button}) {
            // Return and the keypad's Enter are different keys in Qt, so both are pressed. With
            // Space that makes three presses for each control, all on one counter: 3, 6, then 9.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(target, Qt::Key_Space);
            expected += 3;
            QCOMPARE(taps, expected);
        }
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), line);
        // Tab goes from the form line straight into the field, passing over the field's own line.
        QTest::keyClick(line, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field);

        Navigator navigator;
        // Without animation a page is in place as soon as it is pushed and gone as soon as it
        // closes, so the checks can follow directly.
        navigator.setAnimated(false);
        navigator.resize(400, 500);
        auto* opener = new QPushButton("Open", &navigator);
        navigator.show();
        navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&navigator));
        // The opener has to hold the focus before the push, since that is where the focus must be
        // once the page has closed.
        opener->setFocus();
        auto* page = new Page("Kleos", "Settings");
        auto* inside = new QLineEdit;
        page->body()->addWidget(inside);
        Future<std::optional<QVariant>> closed = navigator.push(page);
        inside->setFocus();
        // The key goes to the field inside the page, not to the page, as it would for someone
        // typing: a child with the focus must not keep Escape from closing the page.
        QTest::keyClick(inside, Qt::Key_Escape);
        QVERIFY(closed.isReady());
        QCOMPARE(closed.get(), std::nullopt);
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    // The focus mark of every kind of control, measured: the pixels that change when the
    // control takes the focus reach a contrast of at least 3:1 against what was there, on
    // the white card and on the grey window, on a plain and on a blue button.
    void focusMarkContrast() {
        applyPanelLook();
        // Relative luminance as the web accessibility guidelines define it: each sRGB channel is
        // made linear, then weighted. Black gives 0 and white gives 1.
        const auto luminance = [](QColor c) {
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // The lighter colour is put on top, so the order of the arguments does not matter. Equal
        // colours give 1, white against black 1.05 / 0.05 = 21.
        const auto contrast = [&](QColor a, QColor b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // The controls are created once, without a parent, and moved through one window for each
        // background. The test therefore has to take them back from each window and delete them
        // itself at the end.
        auto* blue = new QPushButton("Log in");
        blue->setFixedSize(200, 40);
        blue->setStyleSheet(QString("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }")
                                .arg(palette::accentBlue.name()));
        auto* flat = new QPushButton("Log out");
        flat->setStyleSheet("QPushButton { border: none; background: transparent; }");
        auto* toggle = new ToggleSwitch;
        auto* link = new LinkText;
        link->setText("<a href=\"x\">Create an account</a>");
        auto* row = new Row(rowContent("Insertion", QString("Simulated typing"), true));
        auto* line = new FormRow("Country", new QLabel("Belgium"), [] {});
        auto* eye = new IconButton(Icons::Icon::eye, "Show password", palette::secondaryText);
        eye->setFocusPolicy(Qt::TabFocus);
        for (const QColor& background : {palette::card, palette::windowGrey}) {
            QWidget window;
            palette::setColour(window, QPalette::Window, background);
            window.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&window);
            // The order matters: the link is reached with Tab from the toggle, so it has to come
            // directly after it.
            for (QWidget* w : std::initializer_list<QWidget*>{blue, flat, toggle, link, row, line, eye})
                layout->addWidget(w);
            window.resize(360, 360);
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            for (QWidget* w : std::initializer_list<QWidget*>{blue, flat, toggle, link, row, line, eye}) {
                // The control tested before still has the focus. It must lose it before the first
                // image is taken, or its vanishing mark would be counted as part of this
                // control's.
                if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
                QApplication::processEvents();
                const QImage before = grab(window);
                if (w == link) {  // a link is reached with Tab, from the control before it
                    toggle->setFocus();
                    QTest::keyClick(toggle, Qt::Key_Tab);
                } else {
                    w->setFocus(Qt::TabFocusReason);
                }
                // Makes sure the focus really moved; without this, a missing mark and a missed
                // focus would look the same.
                QCOMPARE(QApplication::focusWidget(), w);
                QApplication::processEvents();
                const QImage after = grab(window);
                // Starts at 1, the contrast of two equal colours, and keeps the highest value
                // found. One changed pixel at 3:1 is enough for the contrast; the separate count
                // keeps a mark of a few pixels from passing.
                double best = 1;
                int changed = 0;
                for (int y = 0; y < before.height(); ++y)
                    for (int x = 0; x < before.width(); ++x)
                        if (before.pixel(x, y) != after.pixel(x, y)) {
                            ++changed;
                            best = std::max(best, contrast(before.pixelColor(x, y), after.pixelColor(x, y)));
                        }
                const QByteArray what = QByteArray(w->metaObject()->className()) + " on " + background.name().toUtf8();
                QVERIFY2(changed > 40, what);
                QVERIFY2(best >= 3.0, what + ": " + QByteArray::number(best));
            }
            // A widget deletes its children, so the controls have to leave this window before it
            // goes out of scope; the next background uses them again.
            for (QWidget* w : std::initializer_list<QWidget*>{blue, flat, toggle, link, row, line, eye})
                w->setParent(nullptr);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{blue, flat, toggle, link, row, line, eye}) delete w;
    }

    // Separators: none with one child, one above every child after the first.
    void cardSeparators() {
        for (int children : {1, 3}) {
            Card card(Card::rowIndent);
            // The short title, with neither value nor action, leaves the middle of the row empty,
            // so whatever is drawn in the column at x = 200 is a separator.
            for (int i = 0; i < children; ++i) card.add(new Row(rowContent("Row", std::nullopt, false)));
            card.resize(300, 44 * children);
            card.show();
            QApplication::processEvents();
            const QImage image = grab(card);
            int lines = 0;
            bool inLine = false;
            // The first and last pixel rows are left out, as they belong to the card's edge and
            // not to the space between its children.
            for (int y = 1; y < image.height() - 1; ++y) {
                const bool drawn = image.pixelColor(200, y) != palette::card;
                // On a separator's height the pixel at x = 20 must still show the card, which
                // proves that the line starts further in.
                if (drawn) QCOMPARE(image.pixelColor(20, y), palette::card);  // indented
                // Counts where a line begins, not its pixels, so a separator two pixels thick
                // still counts as one. One child must give 0 lines, three must give 2.
                if (drawn && !inLine) ++lines;
                inLine = drawn;
            }
            QCOMPARE(lines, children - 1);
        }
    }

    // Only the test environment is named in the line; production shows the bare version. The text
    // follows the language in force at the moment of the call.
    void versionLine() {
        QCOMPARE(Version::text(Environment::named("production")), QString("Version 0.16.1"));
        QCOMPARE(Version::text(Environment::named("test")), QString("Version 0.16.1 · test environment"));
        useLanguage("nl");
        QCOMPARE(Version::text(Environment::named("production")), QString("Versie 0.16.1"));
    }

    void backAreaFitsItsLabel() {
        QCOMPARE(Page::backAreaWidth("Settings"), 132);
        for (const char* language : {"de", "en", "fr", "nl"}) {
            useLanguage(language);
            // The namespace has to be written out: inside a QObject class a plain tr() would find
            // QObject::tr instead.
            const QString label = orvane::tr().backToSettings();
            Page page("Kleos", label);
            // The label needs its own width plus 26 for the rest of the button, so a translation
            // longer than the English one must widen the area.
            QVERIFY(page.backButton()->width() >= QFontMetrics(palette::font(16)).horizontalAdvance(label) + 26);
        }
    }

    // A page closes with its result or with none; replacing the root closes every page.
    void pagesReturnTheirResult() {
        Navigator navigator;
        navigator.setAnimated(false);
        navigator.resize(480, 600);
        navigator.setRoot(new QLabel("root"));
        navigator.show();
        auto* page = new Page("Texts", "Settings");
        auto result = navigator.push(page);
        // The depth counts the pages above the root, so it is 1 here and 0 again once the page has
        // finished.
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(page->geometry(), navigator.rect());
        page->finish(QVariant(42));
        QCOMPARE(result.get(), std::optional<QVariant>(QVariant(42)));
        QCOMPARE(navigator.depth(), 0);

        auto* back = new Page("Texts", "Settings");
        auto none = navigator.push(back);
        QTest::mouseClick(back->backButton(), Qt::LeftButton);
        QVERIFY(none.isReady() && !none.get().has_value());

        // Two pages lie on top of each other. Replacing the root, as on signing out, must settle
        // both futures, the covered page's too, or whoever waits for it would wait for ever.
        auto pending = navigator.push(new Page("A", "Settings"));
        auto pending2 = navigator.push(new Page("B", "A"));
        navigator.setRoot(new QLabel("signed out"));
        QVERIFY(pending.isReady() && !pending.get().has_value());
        QVERIFY(pending2.isReady() && !pending2.get().has_value());
        QCOMPARE(navigator.depth(), 0);
    }

    void choiceSheet_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("an option") << "click fr" << std::optional<QString>("fr");
        QTest::newRow("escape") << "escape" << std::optional<QString>();
        QTest::newRow("beside the sheet") << "outside" << std::optional<QString>();
        QTest::newRow("sheet closed with the window") << "destroy" << std::optional<QString>();
    }
    void choiceSheet() {
        QFETCH(QString, how);
        QFETCH(std::optional<QString>, result);
        // Held by pointer so that the last case can destroy the navigator, and the sheet with it,
        // while the choice is still open.
        auto navigator = std::make_unique<Navigator>();
        navigator->resize(480, 600);
        navigator->show();
        std::vector<ChoiceSheet::Option> options;
        for (const auto& [code, name] : appLanguages()) options.push_back({QString::fromStdString(code), name});
        auto chosen = navigator->choose(options, "en");
        auto* sheet = navigator->findChild<ChoiceSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->optionButtons().size(), std::size_t(4));
        // The current language, second in the list, should have the focus. No focus at all is
        // accepted too, since the window may not have become active.
        QVERIFY(sheet->optionButtons()[1]->hasFocus() || !QApplication::focusWidget());
        if (how == "click fr")
            QTest::mouseClick(sheet->optionButtons()[2], Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(sheet, Qt::Key_Escape);
        else if (how == "outside")
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(240, 10));
        else
            navigator.reset();
        // The future outlives the sheet and, in the last case, the navigator, so it must have been
        // settled by the time they are gone.
        QVERIFY(chosen.isReady());
        QCOMPARE(chosen.get(), result);
    }

    void dialogsCloseWithAValueOrNone() {
        QWidget window;
        window.show();
        {
            ModalDialog dialog(&window);
            // ask() returns while the dialog is still open; the test could not go on to close it
            // otherwise.
            auto value = dialog.ask();
            dialog.finishWith(QString("ada@example.org"));
            QCOMPARE(value.get(), std::optional<QVariant>(QString("ada@example.org")));
        }
        {
            ModalDialog dialog(&window);
            auto value = dialog.ask();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(value.isReady() && !value.get().has_value());
        }
        auto* dialog = new ModalDialog(&window);
        auto value = dialog->ask();
        // Deleting an open dialog must answer the one who asked with no value, not leave the
        // future pending.
        delete dialog;
        QVERIFY(value.isReady() && !value.get().has_value());
    }

    // A dialog wider or taller than the window at its smallest is fitted inside it.
    void dialogFitsItsWindow() {
        QWidget window;
        window.resize(400, 520);
        window.show();
        ModalDialog dialog(&window);
        // Asks for 440 in a window only 400 wide, so the dialog's own minimum has to give way to
        // the window.
        dialog.setMinimumSize(440, 200);
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QLabel(QString("Appuyez sur le raccourci qui lancera et arrêtera la dictée. ").repeated(3));
        text->setWordWrap(true);
        layout->addWidget(text);
        auto value = dialog.ask();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() <= 400);
        QVERIFY(dialog.height() <= 520);
        // Made narrower, the text wraps onto more lines; the label has to get the height that its
        // final width calls for.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));  // wrapped, not cut
        dialog.reject();
    }

    void noticeDisappearsByItself() {
        Navigator navigator;
        navigator.resize(480, 600);
        navigator.show();
        navigator.notify("Saved");
        QVERIFY(navigator.notice()->isVisible());
        QCOMPARE(navigator.notice()->text(), QString("Saved"));
        // The notice has to lie inside the window, which is 600 high.
        QVERIFY(navigator.notice()->geometry().bottom() < 600);
        // Polls while events go on being handled, so the notice's own timing can run; the extra
        // second is for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!navigator.notice()->isVisible(), Notice::shownMs + 1000);
    }

    // Only web addresses reach the system's handler, percent-encoded.
    void openInBrowser_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");  // empty: refused
        QTest::newRow("https") << "https://orvane.example/privacy"
                               << "https://orvane.example/privacy";
        QTest::newRow("http") << "http://127.0.0.1:8765/dpa"
                              << "http://127.0.0.1:8765/dpa";
        QTest::newRow("space and quote encoded") << "https://a.example/x y\"z"
                                                 << "https://a.example/x%20y%22z";
        QTest::newRow("file address") << "file:///C:/Windows/System32/calc.exe"
                                      << "";
        // In the syntax of an address the drive letter looks like a scheme, so a path must not
        // pass merely because something stands before the colon.
        QTest::newRow("a path") << "C:\\Windows\\System32\\calc.exe"
                                << "";
        QTest::newRow("relative") << "download/orvane.exe"
                                  << "";
        QTest::newRow("other scheme") << "javascript:alert(1)"
                                      << "";
        // The right scheme is not enough: an address without a host is refused as well.
        QTest::newRow("no host") << "https:///x"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void openInBrowser() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        FakeWebBrowser browser;
        // The namespace is needed because this test has the same name and would hide the function.
        // The answer must agree with what the browser received: true with the address handed on,
        // false with nothing opened.
        QCOMPARE(orvane::openInBrowser(browser, address), !opened.isEmpty());
        if (opened.isEmpty())
            QVERIFY(browser.opened.empty());
        else
            QCOMPARE(QString::fromStdString(browser.opened.at(0)), opened);
    }

    // Renders a screen assembled from the blocks, a page, the choice sheet and a notice in
    // every language at 1x and 2x when ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the blocks");
        QDir().mkpath(out);
        applyPanelLook();
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            const AppLocalizations& t = orvane::tr();
            // Builds a new screen at each call, since a widget can have only one parent and the
            // screen is used both as the root and inside a page. The rows borrow texts from
            // elsewhere in the program: they are there for their lengths in each language, and
            // they cover rows with a value, with an empty one, with none, and without an action.
            const auto screen = [&] {
                auto* view = new QWidget;
                view->setAutoFillBackground(true);
                QPalette colours = view->palette();
                colours.setColor(QPalette::Window, palette::windowGrey);
                view->setPalette(colours);
                auto* layout = new QVBoxLayout(view);
                layout->setContentsMargins(16, 8, 16, 8);
                layout->setSpacing(0);
                layout->addWidget(new Header(t.traySettings()));
                auto* card = new Card(Card::rowIndent);
                card->add(new Row(rowContent(t.backToSettings(), QString(appLanguages()[1].second), true, false)));
                card->add(new Row(rowContent(t.pillCopy(), QString(), true)));
                card->add(new Row(rowContent(t.keyCtrl(), std::nullopt, true)));
                card->add(new Row(rowContent(t.accountSignedOut(), t.msgNoInternet(), true)));
                card->add(new Row(rowContent(t.pillAccount(), QString("ada@example.org"), false)));
                layout->addWidget(card);
                layout->addWidget(new Footer(t.accountSignedOut() + " " + t.msgNoInternet()));
                auto* form = new Card(Card::formIndent);
                form->add(new FormRow(t.pillAccount(), new QLineEdit("ada@example.org")));
                form->add(new FormRow(t.pillRetry(), new QLabel(t.cancel()), {}, true));
                layout->addSpacing(16);
                layout->addWidget(form);
                layout->addStretch(1);
                layout->addWidget(new Version(Environment::named("test")));
                return view;
            };
            // At 1.5 the 480 × 640 window becomes an image of 720 × 960, which shows how lines and
            // icons fall between whole pixels.
            for (double ratio : {1.0, 1.5, 2.0}) {
                Navigator navigator;
                navigator.setAnimated(false);
                navigator.resize(480, 640);
                navigator.setRoot(screen());
                navigator.show();
                const auto save = [&](const QString& name) {
                    // Lets pending layout and paint work finish, so that the image shows the
                    // settled window.
                    QApplication::processEvents();
                    QImage image(navigator.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    // Has to be set before rendering: it makes the window fill the larger image at
                    // full sharpness instead of only its top left corner.
                    image.setDevicePixelRatio(ratio);
                    navigator.render(&image);
                    image.save(QString("%1/%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                save("blocks");
                // The pictures build on one another: the page and its notice are added over the
                // blocks, then the choice sheet over both, so the order of the saves decides what
                // each file shows.
                auto* page = new Page("Kleos", t.backToSettings());
                page->body()->addWidget(screen());
                auto pageResult = navigator.push(page);
                navigator.notify(t.msgCopied());
                save("page");
                std::vector<ChoiceSheet::Option> options;
                for (const auto& [code, name] : appLanguages()) options.push_back({QString::fromStdString(code), name});
                auto chosen = navigator.choose(options, language);
                save("choice");
            }
        }
        useLanguage("en");
    }
};

// Unlike the tests without a display, this one needs a QApplication, since it creates widgets,
// moves the focus and renders.
QTEST_MAIN(TestPanelShell)
#include "tst_panel_shell.moc"
