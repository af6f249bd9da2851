// The correction window's content against the local stand-in over HTTP: what is saved,
// what is refused, the language, and what ends the process.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "cloud/account.h"
#include "cloud/backend.h"
#include "core/data_folder.h"
#include "handoff/correction_handoff.h"
#include "l10n/l10n.h"
#include "panel/correction/correction_view.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/navigator.h"
#include "panel/shell/row.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/local_cloud.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"

using namespace orvane;

class TestCorrectionView : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDataFolder> folder;
    std::unique_ptr<test::LocalCloud> cloud;
    std::shared_ptr<FakeSecretProtector> protector;
    std::unique_ptr<Account> account;
    std::unique_ptr<Navigator> window;
    // Points at the content of window and is never deleted here; it must not be used once window
    // has been reset.
    CorrectionView* view = nullptr;
    // Counts onEnd calls instead of setting a flag, so a comparison with 1 also catches a second
    // call.
    int ended = 0;

    // Can be called repeatedly in one test: assigning the new window destroys the previous one.
    // Animation is off so that a click on newly shown content need not wait for a transition. The
    // width of 440 is the limit that oddWords checks against.
    void open(const QString& word) {
        window = std::make_unique<Navigator>();
        window->setAnimated(false);
        window->resize(440, 400);
        view = new CorrectionView(*account, word);
        view->onEnd = [this] { ++ended; };
        window->setRoot(view);
        window->show();
    }

    // Reads the dictionary back through a separate Backend, so the check rests on what the cloud
    // returns and not on what the view believes it saved.
    std::string lexicon(const std::string& language) {
        Backend backend(*account);
        return test::await(backend.lexicons())[language];
    }

private slots:
    void init() {
        useLanguage("en");
        folder = std::make_unique<test::TempDataFolder>();
        cloud = std::make_unique<test::LocalCloud>();
        protector = std::make_shared<FakeSecretProtector>();
        std::filesystem::create_directories(dataFolder());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the account is created.
        std::ofstream(dataFolder() / "config.json") << R"({"environment": "local"})";
        cloud->createUser("ada@example.org", "secret12");
        account = std::make_unique<Account>(Environment::named("local"), dataFolder(), protector);
        test::await(account->signIn("ada@example.org", "secret12"));
        ended = 0;
    }
    // The view was given a reference to the account, so the window goes first. The folder goes
    // last, after everything that may use it.
    void cleanup() {
        window.reset();
        view = nullptr;
        account.reset();
        cloud.reset();
        folder.reset();
    }

    // A single configured language is used if the dictionary offers it. With none, several, or one
    // not offered, the result is French: nl and de together give fr, although each is offered.
    void initialLanguage_data() {
        QTest::addColumn<QStringList>("configured");
        QTest::addColumn<QString>("language");
        QTest::newRow("none") << QStringList{} << "fr";
        QTest::newRow("two") << QStringList{"nl", "de"} << "fr";
        QTest::newRow("one offered") << QStringList{"nl"} << "nl";
        QTest::newRow("one not offered") << QStringList{"it"} << "fr";
    }
    void initialLanguage() {
        QFETCH(QStringList, configured);
        QFETCH(QString, language);
        std::vector<std::string> codes;
        for (const QString& c : configured) codes.push_back(c.toStdString());
        QCOMPARE(CorrectionView::initialLanguage(codes), language);
    }

    // Saved: trimmed, a change of letter case is a change, Enter saves like the button.
    void saves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("enter");
        QTest::newRow("spaces around") << "  Dupont  "
                                       << "Dupont" << false;
        QTest::newRow("letter case only") << "dupond"
                                          << "dupond" << true;
    }
    void saves() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, enter);
        open("Dupond");
        // The word starts out selected, so a user's first keystroke replaces it.
        QCOMPARE(view->spellingField()->selectedText(), QString("Dupond"));
        view->spellingField()->setText(typed);
        if (enter)
            QTest::keyClick(view->spellingField(), Qt::Key_Return);
        else
            QTest::mouseClick(view->correctButton(), Qt::LeftButton);
        // The end is reported only after the cloud has answered, so the handoff is read after this
        // wait.
        QTRY_COMPARE(ended, 1);
        const auto handoff = CorrectionHandoff::take(dataFolder());
        QVERIFY(handoff.has_value());
        QCOMPARE(handoff->text, saved);
        // The configuration written by init names no dictation language, hence French.
        QCOMPARE(handoff->language, std::string("fr"));
        QCOMPARE(QString::fromStdString(lexicon("fr")), saved);
    }

    // Refused before anything is sent; the cloud unreachable keeps the view open.
    void refusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "   " << false << "Type the correct spelling of the word.";
        // Trimming comes before the comparison: " Dupond " becomes "Dupond", equal to the word the
        // view was opened with, and is refused.
        QTest::newRow("unchanged") << " Dupond " << false << "Type the correct spelling of the word.";
        QTest::newRow("offline") << "Dupont" << true
                                 << "The dictionary could not be updated. Check your Internet connection.";
    }
    void refusals() {
        QFETCH(QString, typed);
        QFETCH(bool, offline);
        QFETCH(QString, error);
        open("Dupond");
        // Counted after opening, so that only requests caused by the click can change the number.
        const auto before = cloud->requests().size();
        if (offline) cloud->stop();
        view->spellingField()->setText(typed);
        QTest::mouseClick(view->correctButton(), Qt::LeftButton);
        // Compared without waiting: the button must change during the click, before any network
        // result.
        if (offline) QCOMPARE(view->correctButton()->text(), QString("Saving…"));
        // A failed connection can take longer to report than the macro's default five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(view->error(), error, 20000);
        QVERIFY(!view->saving());
        QVERIFY(view->correctButton()->isEnabled());
        QCOMPARE(ended, 0);
        QVERIFY(!std::filesystem::exists(CorrectionHandoff::file(dataFolder())));
        if (!offline) QCOMPARE(cloud->requests().size(), before);
    }

    void dictionaryLanguageIsChosenOnTheSheet() {
        // Set before opening, so the labels are built in German. The dictionary language stays
        // independent of it: still French, only displayed as "Französisch".
        useLanguage("de");
        open("Dupond");
        QCOMPARE(view->dictionaryRow()->content().value, std::optional<QString>("Französisch"));
        QTest::mouseClick(view->dictionaryRow(), Qt::LeftButton);
        auto* sheet = window->findChild<ChoiceSheet*>();
        QVERIFY(sheet);
        // Index 2 is de, after fr at 0 and nl at 1; a change in the order of the options breaks
        // this click.
        QTest::mouseClick(sheet->optionButtons()[2], Qt::LeftButton);  // fr, nl, de, en
        QTRY_COMPARE(view->language(), QString("de"));
        QCOMPARE(view->dictionaryRow()->content().value, std::optional<QString>("Deutsch"));
        view->spellingField()->setText("Dupont");
        QTest::keyClick(view->spellingField(), Qt::Key_Return);
        QTRY_COMPARE(ended, 1);
        QCOMPARE(CorrectionHandoff::take(dataFolder())->language, std::string("de"));
    }

    void escapeEndsWithoutWriting() {
        open("Dupond");
        view->spellingField()->setText("Dupont");
        QTest::keyClick(view, Qt::Key_Escape);
        // No wait here: Escape must end the view while the key event is handled.
        QCOMPARE(ended, 1);
        QVERIFY(!std::filesystem::exists(CorrectionHandoff::file(dataFolder())));
    }

    // The window closed while the word is being added: nothing is applied afterwards.
    void closedWhileSaving() {
        // One matching request is held for 800 ms. The wait of 1200 ms below outlasts it, so a
        // late answer would have some 400 ms to show an effect.
        cloud->fault({{"path", "/v1/projects"}, {"delayMs", 800}, {"times", 1}});
        open("Dupond");
        view->spellingField()->setText("Dupont");
        QTest::mouseClick(view->correctButton(), Qt::LeftButton);
        // Proves that the request is still running when the window is destroyed; otherwise the
        // test would show nothing.
        QVERIFY(view->saving());
        window.reset();
        view = nullptr;
        QTest::qWait(1200);
        QCOMPARE(ended, 0);
        QVERIFY(!std::filesystem::exists(CorrectionHandoff::file(dataFolder())));
    }

    // Renders the view, with its error and with the language sheet, in every language at 1x
    // and 2x when ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    // Whatever the selection held, the window keeps its size and the field holds all of it.
    void oddWords_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << "";
        // Six letters repeated 1667 times give 10,002 characters.
        QTest::newRow("10,000 characters") << QString("Dupond").repeated(1667);
        QTest::newRow("several lines") << "line one\nline two\nline three";
        QTest::newRow("looks like an option") << "--panel";
    }

    void oddWords() {
        QFETCH(QString, word);
        open(word);
        QApplication::processEvents();
        QVERIFY(window->minimumSizeHint().width() <= 440);
        QVERIFY(view->sizeHint().width() <= 440);
        // Each line break is expected as one space, so "line one\nline two" reads "line one line
        // two" and nothing is cut.
        QCOMPARE(view->spellingField()->text(), QString(word).replace('\n', ' '));
        for (QLabel* label : view->findChildren<QLabel*>()) {
            // Catches a label that repeats the whole word; the failure message prints only its
            // first 100 characters.
            QVERIFY2(label->text().size() < 400, qPrintable(label->text().left(100)));
            QVERIFY(!label->text().contains('\n'));
        }
    }

    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the view");
        QDir().mkpath(out);
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (double ratio : {1.0, 1.5, 2.0}) {
                open("Dupond-Moretti");
                const auto save = [&](const QString& name) {
                    QApplication::processEvents();
                    // The image has physical pixels: 440 by 400 at ratio 1.5 gives 660 by 600. The
                    // device pixel ratio set next lets the window draw in its logical size and
                    // still fill it.
                    QImage image(window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    window->render(&image);
                    // Gives names such as correction_error_de_1.5x.png; the ratio 1.0 is written
                    // as 1x.
                    image.save(QString("%1/correction_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                save("start");
                // An empty field is refused without a request, which brings up the error for the
                // next picture.
                view->spellingField()->setText("");
                QTest::mouseClick(view->correctButton(), Qt::LeftButton);
                save("error");
                QTest::mouseClick(view->dictionaryRow(), Qt::LeftButton);
                save("languages");
                window.reset();
            }
        }
        useLanguage("en");
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestCorrectionView)
#include "tst_correction_view.moc"
