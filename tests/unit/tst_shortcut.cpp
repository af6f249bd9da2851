// The shortcut text form: parsing, labels, key presses and the free test.
#include <QRegularExpression>
#include <QtTest>

#include "core/errors.h"
#include "input/shortcut.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_hotkey_service.h"

using namespace orvane;
using M = ShortcutModifier;

// Runs table rows through the static functions of Shortcut and compares the results: text to
// registration, text to label, key press back to text, and whether a combination is free. Each
// _data slot fills the columns that the slot of the same name fetches by name, so a column's name
// and type have to match in both. The free test uses a fake service that holds a set of taken
// combinations and records what it was asked. The declaration here lets a vector of modifiers be a
// column.
Q_DECLARE_METATYPE(std::vector<ShortcutModifier>)

class TestShortcut : public QObject {
    Q_OBJECT
private slots:
    // A key is expected in two numberings: a is usage 4 and virtual key 65, so z, 25 letters on,
    // is 29 and 90.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<M>>("modifiers");
        QTest::addColumn<uint>("usage");
        QTest::addColumn<int>("vk");
        QTest::newRow("default") << "ctrl+space" << std::vector<M>{M::ctrl} << 44u << 32;
        QTest::newRow("capitals") << "Ctrl+Space" << std::vector<M>{M::ctrl} << 44u << 32;
        QTest::newRow("order kept") << "win+shift+a" << std::vector<M>{M::win, M::shift} << 4u << 65;
        // Modifiers are neither sorted nor merged: alt twice gives two entries.
        QTest::newRow("repeat kept") << "alt+alt+z" << std::vector<M>{M::alt, M::alt} << 29u << 90;
        QTest::newRow("f12 alone") << "f12" << std::vector<M>{} << 69u << 123;
        QTest::newRow("pause") << "ctrl+alt+pause" << std::vector<M>{M::ctrl, M::alt} << 72u << 19;
        QTest::newRow("insert") << "shift+insert" << std::vector<M>{M::shift} << 73u << 45;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(std::vector<M>, modifiers);
        QFETCH(uint, usage);
        QFETCH(int, vk);
        const HotkeyRegistration r = Shortcut::parse(text);
        QVERIFY(r.modifiers == modifiers);
        QCOMPARE(r.usagePage, 7u);
        QCOMPARE(r.usage, usage);
        QCOMPARE(int(r.virtualKey), vk);
        QCOMPARE(r.scope, QStringLiteral("system"));
        // A version 4 UUID has a 4 at the start of its third group and 8, 9, a or b at the start
        // of its fourth.
        static const QRegularExpression uuid4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        QVERIFY2(uuid4.match(r.id).hasMatch(), qPrintable(r.id));
        // The id is fresh on each parse, not derived from the text.
        QVERIFY(Shortcut::parse(text).id != r.id);
    }

    // The column "named" is the part the error has to quote; it is empty where the key is missing
    // or nothing stands between two plus signs.
    void parseErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("umlaut key") << "ctrl+ä"
                                    << "ä";
        QTest::newRow("ends in separator") << "ctrl+"
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("bad modifier") << "ctl+x"
                                      << "ctl";
        // Both parts are wrong and the error names y2, so the key is checked before the modifiers.
        QTest::newRow("key examined first") << "ctl+y2"
                                            << "y2";
        QTest::newRow("f13") << "f13"
                             << "f13";
        QTest::newRow("empty modifier") << "ctrl++a"
                                        << "";
    }
    void parseErrors() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        try {
            (void)Shortcut::parse(text);
            QFAIL("no error");
        } catch (const FormatError& e) {
            QCOMPARE(QString::fromStdString(e.what()), "touche inconnue dans \"hotkey\" : " + named);
        }
    }

    void label_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en"
                            << "ctrl+alt+x"
                            << "Ctrl+Alt+X";
        QTest::newRow("de") << "de"
                            << "ctrl+alt+x"
                            << "Strg+Alt+X";
        QTest::newRow("de space shift") << "de"
                                        << "shift+space"
                                        << "Umschalt+Leertaste";
        QTest::newRow("fr space") << "fr"
                                  << "ctrl+space"
                                  << "Ctrl+Espace";
        QTest::newRow("nl space") << "nl"
                                  << "ctrl+space"
                                  << "Ctrl+Spatie";
        QTest::newRow("win f9") << "nl"
                                << "win+f9"
                                << "Win+F9";
        // Case matters to the label: in German ctrl becomes Strg, but Ctrl stays as typed and only
        // the x gets its capital.
        QTest::newRow("as written") << "de"
                                    << "Ctrl+x"
                                    << "Ctrl+X";
        // A label can be made from text that parse refuses.
        QTest::newRow("empty part") << "en"
                                    << "ctrl+"
                                    << "Ctrl+";
    }
    void label() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        useLanguage(language.toStdString());
        QCOMPARE(Shortcut::label(text), expected);
    }

    void fromKeyDown_data() {
        QTest::addColumn<QString>("logical");
        QTest::addColumn<uint>("physical");
        QTest::addColumn<int>("held");          // 1 alt, 2 ctrl, 4 shift, 8 win
        QTest::addColumn<QString>("expected");  // "" for none
        QTest::newRow("shift+a refused") << "A" << 4u << 4 << "";
        QTest::newRow("ctrl+a") << "a" << 4u << 2 << "ctrl+a";
        QTest::newRow("f5 alone") << "F5" << 62u << 0 << "f5";
        // 5 is alt and shift, refused even with a function key that works alone.
        QTest::newRow("alt+shift refused") << "F5" << 62u << 5 << "";
        // 15 is 1 + 2 + 4 + 8; the text lists ctrl, alt, shift, win, although alt has the lowest
        // bit.
        QTest::newRow("all modifiers order") << "F5" << 62u << 15 << "ctrl+alt+shift+win+f5";
        QTest::newRow("ctrl alt shift f5") << "F5" << 62u << 7 << "ctrl+alt+shift+f5";
        QTest::newRow("win shift a") << "a" << 4u << 12 << "shift+win+a";
        // Usage 20 is the key marked Q on a US keyboard; the letter typed decides, not the
        // position.
        QTest::newRow("letter follows layout") << "a" << 20u << 2 << "ctrl+a";
        QTest::newRow("space needs modifier") << " " << 44u << 4 << "";
        QTest::newRow("ctrl space") << " " << 44u << 2 << "ctrl+space";
        QTest::newRow("unknown key") << "ä" << 52u << 2 << "";
    }
    void fromKeyDown() {
        QFETCH(QString, logical);
        QFETCH(uint, physical);
        QFETCH(int, held);
        QFETCH(QString, expected);
        const auto got = Shortcut::fromKeyDown(logical, physical, held & 1, held & 2, held & 4, held & 8);
        QCOMPARE(got.value_or(QString()), expected);
    }

    void freeTest() {
        FakeHotkeyService hotkeys;
        // 2 is the ctrl bit and 32 the virtual key of space.
        hotkeys.taken.insert({2u, std::uint16_t(32)});
        QVERIFY(!Shortcut::isFree("ctrl+space", hotkeys));
        QVERIFY(Shortcut::isFree("win+shift+f9", hotkeys));
        // 12 is shift 4 plus win 8, and F9 is 112 + 8 = 120.
        QCOMPARE(hotkeys.freeTests.back(), (std::pair<unsigned, std::uint16_t>(12u, 120)));
        // Text that cannot be parsed throws; it is reported neither as free nor as taken.
        QVERIFY_THROWS_EXCEPTION(FormatError, Shortcut::isFree("ctrl+f13", hotkeys));
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestShortcut)
#include "tst_shortcut.moc"
