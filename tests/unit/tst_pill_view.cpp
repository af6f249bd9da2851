// The pill view: what each phase shows, in every language, and its placement.

#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <map>

#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "pill/level_bars.h"
#include "pill/pill_placement.h"
#include "pill/pill_position.h"
#include "pill/pill_view.h"
#include "support/temp_data_folder.h"
#include "ui/elided_label.h"

using namespace orvane;

namespace {

// Gives the tests a common starting state. Only the phase and the two shortcut labels are set, so
// every other field keeps PillState's own default until a test changes it.
PillState stateFor(Phase phase) {
    PillState s;
    s.phase = phase;
    s.hotkeyLabel = QStringLiteral("Ctrl+Space");
    s.pasteLabel = QStringLiteral("Ctrl+Alt+X");
    return s;
}

}  // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// calling the test once for each row found there.
class TestPillView : public QObject {
    Q_OBJECT

private slots:
    // The values in each row are streamed in the order of these columns, and the names must match
    // the QFETCH calls in phaseContent. The phase travels as an int and is cast back there, so the
    // enum needs no metatype of its own.
    void phaseContent_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("spoken");  // what a screen reader announces
        const QString kept = "Dictation kept. Server error (500).";
        // A paste shortcut is set here, yet only the dictation hotkey is expected among the
        // labels: idle does not mention the paste shortcut.
        QTest::newRow("idle") << int(Phase::idle) << true << false << "Ctrl+Alt+X"
                              << "" << QStringList{"Ctrl+Space"} << QStringList{"orvane account", "Quit"} << "" << 196
                              << QString("Ctrl+Space");
        QTest::newRow("idle signed out") << int(Phase::idle) << false << false << ""
                                         << "" << QStringList{"Log in"} << QStringList{"orvane account", "Quit"} << ""
                                         << 196 << QString("Log in");
        // No label is expected here, but a sentence is still spoken, so the spoken text cannot
        // simply be taken from the visible labels.
        QTest::newRow("starting") << int(Phase::starting) << true << false << ""
                                  << "" << QStringList{} << QStringList{"Cancel the dictation", "Finish and insert"}
                                  << "" << 196 << QString("Opening the microphone…");
        QTest::newRow("processing") << int(Phase::processing) << true << false << ""
                                    << "" << QStringList{"Processing…"} << QStringList{} << "" << 196
                                    << QString("Processing…");
        // With an empty message, done falls back to its own word. The next row gives a message,
        // which takes the place of that word in the label and in the spoken text.
        QTest::newRow("done default") << int(Phase::done) << true << false << ""
                                      << "" << QStringList{"Inserted"} << QStringList{} << "" << 196
                                      << QString("Inserted");
        QTest::newRow("done message") << int(Phase::done) << true << false << ""
                                      << "Sent to Kleos" << QStringList{"Sent to Kleos"} << QStringList{} << "" << 196
                                      << QString("Sent to Kleos");
        // "Copy" is expected among the labels and not among the buttons, and the spoken text is
        // the sentence alone, without "Copy".
        QTest::newRow("ready with paste-last")
            << int(Phase::ready) << true << false << "Ctrl+Alt+X"
            << "" << QStringList{"Text ready. Place the cursor, then Ctrl+Alt+X.", "Copy"} << QStringList{"Close"} << ""
            << 460 << QString("Text ready. Place the cursor, then Ctrl+Alt+X.");
        // An empty paste label selects the other sentence, since there is no shortcut to name.
        QTest::newRow("ready without paste-last")
            << int(Phase::ready) << true << false << ""
            << "" << QStringList{"Text ready: no text field.", "Copy"} << QStringList{"Close"} << "" << 460
            << QString("Text ready: no text field.");
        // The controller says why the text waits: the pill shows that in place of its own sentence.
        QTest::newRow("ready, may not have arrived")
            << int(Phase::ready) << true << false << "Ctrl+Alt+X"
            << "Text may not have arrived: Ctrl+Alt+X inserts it again."
            << QStringList{"Text may not have arrived: Ctrl+Alt+X inserts it again.", "Copy"} << QStringList{"Close"}
            << "" << 460 << QString("Text may not have arrived: Ctrl+Alt+X inserts it again.");
        QTest::newRow("error") << int(Phase::error) << true << false << ""
                               << "No speech detected" << QStringList{"No speech detected"} << QStringList{"Close"}
                               << "" << 460 << QString("No speech detected");
        // Same phase as the row above, but the kept flag swaps "Close" for a retry and a discard
        // button.
        QTest::newRow("error kept") << int(Phase::error) << true << true << "" << kept << QStringList{kept}
                                    << QStringList{"Retry", "Discard the dictation"} << "" << 460 << QString(kept);
        const QString ready = "Dictation ready: Ctrl+Space inserts it.";
        QTest::newRow("waiting") << int(Phase::waiting) << true << true << "Ctrl+Alt+X" << ready
                                 << QStringList{ready, "Copy"} << QStringList{"Discard the dictation"} << "" << 460
                                 << ready;
        // The notice becomes the label and the spoken text and widens the pill from 196 to 460,
        // while the two recording buttons stay.
        QTest::newRow("recording with a notice")
            << int(Phase::recording) << true << false << ""
            << "" << QStringList{"Release Ctrl+Space to finish"}
            << QStringList{"Cancel the dictation", "Finish and insert"} << "Release Ctrl+Space to finish" << 460
            << QString("Release Ctrl+Space to finish");
        QTest::newRow("done with a notice")
            << int(Phase::done) << true << false << ""
            << "" << QStringList{"Microphone disconnected. Text inserted."} << QStringList{}
            << "Microphone disconnected. Text inserted." << 460 << QString("Microphone disconnected. Text inserted.");
        // Guards against a width chosen from the notice alone: the phase has to be considered too,
        // so the pill stays at 196 and keeps its own label.
        QTest::newRow("a notice is not shown in processing")
            << int(Phase::processing) << true << false << ""
            << "" << QStringList{"Processing…"} << QStringList{} << "Microphone disconnected. Text inserted." << 196
            << QString("Processing…");
    }

    void phaseContent() {
        QFETCH(int, phase);
        QFETCH(bool, signedIn);
        QFETCH(bool, kept);
        QFETCH(QString, paste);
        QFETCH(QString, message);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, buttons);
        QFETCH(QString, notice);
        QFETCH(int, width);
        QFETCH(QString, spoken);
        // The language is shared by the whole program, so a test that compares wording selects it
        // before building the view.
        useLanguage("en");
        PillView pill({});
        PillState s = stateFor(Phase(phase));
        s.signedIn = signedIn;
        s.kept = kept;
        // Overwrites the shortcut from stateFor, so a row with an empty paste column really runs
        // without one.
        s.pasteLabel = paste;
        s.message = message;
        s.notice = notice;
        pill.setState(s);
        QCOMPARE(pill.labels(), labels);
        // The size is computed from the state alone; the widget's own geometry is not looked at
        // here.
        QCOMPARE(pillSize(s), QSize(width, 28));
        QCOMPARE(pill.buttons(), buttons);
        // The pill must not accept keyboard focus, because the user's cursor has to stay in the
        // field that receives the text.
        QCOMPARE(pill.focusPolicy(), Qt::NoFocus);
        QCOMPARE(pill.accessibleDescription(), spoken);
        // The accessible name repeats the spoken text behind a fixed prefix, for example "orvane:
        // Processing…".
        QCOMPARE(pill.accessibleName(), "orvane: " + spoken);
    }

    // Buttons reach the controller after the click has been handled, and the level meter
    // follows levels without a rebuild.
    void actionsAndLevels() {
        useLanguage("en");
        int stops = 0;
        PillView::Actions actions;
        // The counter is captured by reference and declared before the pill, so it outlives the
        // view that holds this callback.
        actions.stop = [&] { ++stops; };
        PillView pill(actions);
        pill.resize(196, 28);
        PillState s = stateFor(Phase::starting);
        pill.setState(s);
        // The meter already exists while starting, only not live. The pointer is kept to compare
        // it after the later updates.
        auto* bars = pill.findChild<LevelBars*>();
        QVERIFY(bars);
        QVERIFY(!bars->live());
        QVERIFY(pill.press("Finish and insert"));
        // The count must still be 0 right after the press. A direct call would fail here; the next
        // line runs the event loop until the queued call arrives or the wait times out.
        QCOMPARE(stops, 0);
        QTRY_COMPARE(stops, 1);
        s.phase = Phase::recording;
        s.levels[8] = 1.0;
        pill.setState(s);
        // The second update changes one level and leaves the phase alone, which is the usual case
        // during a recording.
        s.levels[7] = 0.5;
        pill.setState(s);
        // The same pointer means the meter was updated in place. A rebuilt pill would hold a
        // different child.
        QCOMPARE(pill.findChild<LevelBars*>(), bars);
        QVERIFY(bars->live());
        // The three heights fit 3 + 15 × level: 1.0 gives 18, 0.5 gives 10.5, and an untouched
        // level of 0 gives the minimum of 3.
        QCOMPARE(bars->targetHeight(8), 18.0);
        QCOMPARE(bars->targetHeight(7), 10.5);
        QCOMPARE(bars->targetHeight(0), 3.0);
    }

    void longMessageIsCutWithEllipsis() {
        useLanguage("en");
        PillView pill({});
        // Lets show() run the normal layout without a window appearing on the screen.
        pill.setAttribute(Qt::WA_DontShowOnScreen);
        pill.resize(460, 28);
        pill.show();
        PillState s = stateFor(Phase::error);
        // The message has 7 + 6 × 43 = 265 characters, which would leave less than 2 pixels for
        // each in a pill 460 wide, so it has to be cut.
        s.message = QString("Error: ") + QString("the speech service answered something long ").repeated(6);
        pill.setState(s);
        // The same state is set twice on purpose, so the checks below also cover a repeated update
        // that changes nothing.
        pill.setState(s);
        QCoreApplication::processEvents();
        ElidedLabel* label = nullptr;
        // The label is found by its full text, which text() must still return after the cut. Only
        // shownText() holds the shortened form.
        for (auto* candidate : pill.findChildren<ElidedLabel*>())
            if (candidate->text() == s.message) label = candidate;
        QVERIFY(label);
        // Carries out a pending layout now, so that the label has its final width before the shown
        // text is read.
        pill.layout()->activate();
        // U+2026 is the single ellipsis character; three separate dots would not pass.
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        QVERIFY(label->shownText().size() < s.message.size());
    }

    // English is covered by phaseContent, so only the other languages have rows here.
    void texts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("processing");
        QTest::addColumn<QString>("ready");
        QTest::newRow("de") << "de"
                            << "Verarbeitung…"
                            << "Text bereit: kein Textfeld.";
        QTest::newRow("fr") << "fr"
                            << "Traitement…"
                            << "Texte prêt : aucune zone de texte.";
        QTest::newRow("nl") << "nl"
                            << "Verwerken…"
                            << "Tekst klaar: geen tekstveld.";
    }

    void texts() {
        QFETCH(QString, language);
        QFETCH(QString, processing);
        QFETCH(QString, ready);
        useLanguage(language.toStdString());
        PillView pill({});
        pill.setState(stateFor(Phase::processing));
        QCOMPARE(pill.labels(), QStringList{processing});
        PillState s = stateFor(Phase::ready);
        // Without a paste shortcut the sentence names no key, so each row can hold it as fixed
        // text.
        s.pasteLabel.clear();
        pill.setState(s);
        // value(0) returns an empty string when the list is empty, so a missing label fails the
        // comparison instead of reading past the end.
        QCOMPARE(pill.labels().value(0), ready);
        useLanguage("en");
    }

    // pill.json: written as reals, read back when the point lies on a screen, ignored
    // otherwise or when malformed.
    void pillJson_data() {
        // The usable rows need the point 100, 200 to lie on a screen of the machine that runs the
        // test.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("usable");
        QTest::newRow("integers") << QByteArray(R"({"x":100,"y":200})") << true;
        QTest::newRow("reals") << QByteArray(R"({"x":100.5,"y":200.0})") << true;
        QTest::newRow("off screen") << QByteArray(R"({"x":-5000,"y":200})") << false;
        // The number stands in quotes, and a string must not be converted into a coordinate.
        QTest::newRow("text x") << QByteArray(R"({"x":"100","y":200})") << false;
        QTest::newRow("missing y") << QByteArray(R"({"x":100})") << false;
        QTest::newRow("not json") << QByteArray("{x:") << false;
        // 1e300 is a valid JSON number but far beyond the range of an int, so it has to be
        // rejected without being converted to one.
        QTest::newRow("huge") << QByteArray(R"({"x":1e300,"y":200})") << false;
    }

    void pillJson() {
        QFETCH(QByteArray, content);
        QFETCH(bool, usable);
        // Declared before any path is asked for and alive until the end of the test, so it spans
        // both the write and the load.
        test::TempDataFolder folder;
        // An ofstream does not create missing folders. Without this the write would fail silently,
        // and the rows that expect no position would pass for the wrong reason.
        std::filesystem::create_directories(dataFolder());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load() opens it. Binary mode writes the bytes unchanged.
        std::ofstream(PillPosition::file(), std::ios::binary) << content.toStdString();
        // Only the presence of a position is compared here; saveWritesReals checks the
        // coordinates.
        QCOMPARE(PillPosition::load(1.0).has_value(), usable);
    }

    void saveWritesReals() {
        test::TempDataFolder folder;
        PillPosition::save(100, 200);
        std::ifstream in(PillPosition::file());
        // Reads the whole file: the first iterator starts at the stream, and the empty braces make
        // the end-of-stream iterator.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Compares the exact text, so the key order, the missing spaces and the ".0" on whole
        // numbers are all part of the format.
        QCOMPARE(QString::fromStdString(text), QString(R"({"x":100.0,"y":200.0})"));
        QCOMPARE(PillPosition::load(1.0), std::optional<QPointF>(QPointF(100, 200)));
    }

    // Both sizes keep the bottom centre; without an anchor the pill sits 8 pixels above the
    // bottom of the work area.
    void placement() {
        QWidget window;
        // The window is declared first and therefore destroyed last, so the pointer stays valid
        // for as long as the placement exists.
        PillPlacement placement(&window);
        // No anchor has been given, so this first call has to set one itself.
        placement.place(QSize(196, 28));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(placement.anchor());
        // With a work area from 0 to 1040, for example, the anchor lies at 1032.
        QCOMPARE(placement.anchor()->y(), area.y() + area.height() - 8.0);
        const QRect narrow = window.geometry();
        QCOMPARE(narrow.size(), QSize(196, 28));
        // QRect::bottom() is y + height - 1, hence the + 1. With an anchor at 1032 the pill covers
        // rows 1004 to 1031.
        QCOMPARE(narrow.bottom() + 1, int(placement.anchor()->y()));
        placement.place(QSize(460, 28));
        const QRect wide = window.geometry();
        QCOMPARE(wide.size(), QSize(460, 28));
        // The pill grows by 264 pixels, 132 on each side. Both widths are even, so the integer
        // centre rounds the same way for both.
        QCOMPARE(wide.center().x(), narrow.center().x());
        QCOMPARE(wide.bottom(), narrow.bottom());
    }

    // Renders every phase in every language at 1x, 1.5x and 2x when ORVANE_PILL_SNAPSHOTS
    // names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PILL_SNAPSHOTS");
        // QSKIP leaves the test at once, so a normal run renders nothing and reports the test as
        // skipped.
        if (out.isEmpty()) QSKIP("set ORVANE_PILL_SNAPSHOTS to a folder to render the pill");
        QDir().mkpath(out);
        // The states are built once, before a language is chosen. Texts that depend on the
        // language are therefore stored as markers such as "MSG_ERROR" and replaced inside the
        // language loop; a marker added here needs its replacement there.
        const std::vector<std::pair<QString, PillState>> states = [] {
            std::vector<std::pair<QString, PillState>> v;
            v.push_back({"idle", stateFor(Phase::idle)});
            // This is a state of its own, not the folder name outside: the lambda captures
            // nothing.
            PillState out = stateFor(Phase::idle);
            out.signedIn = false;
            v.push_back({"idle_signed_out", out});
            v.push_back({"starting", stateFor(Phase::starting)});
            PillState rec = stateFor(Phase::recording);
            rec.levels = {0.1, 0.3, 0.7, 1.0, 0.6, 0.2, 0.45, 0.8, 0.35};
            v.push_back({"recording", rec});
            // Copies the recording state, so the notice is rendered together with the same nine
            // levels. The silent state below starts afresh and keeps its levels untouched.
            PillState held = rec;
            held.notice = "HINT_HOLD";
            v.push_back({"recording_hold", held});
            PillState silent = stateFor(Phase::recording);
            silent.notice = "HINT_SILENT";
            v.push_back({"recording_silent", silent});
            PillState offline = rec;
            offline.notice = "HINT_OFFLINE";
            v.push_back({"recording_offline", offline});
            v.push_back({"processing", stateFor(Phase::processing)});
            v.push_back({"done", stateFor(Phase::done)});
            PillState lost = stateFor(Phase::done);
            lost.notice = "HINT_LOST";
            v.push_back({"done_microphone_lost", lost});
            v.push_back({"ready", stateFor(Phase::ready)});
            PillState noPaste = stateFor(Phase::ready);
            noPaste.pasteLabel.clear();
            v.push_back({"ready_no_paste", noPaste});
            PillState unconfirmed = stateFor(Phase::ready);
            unconfirmed.message = "MSG_MAY_NOT_HAVE_ARRIVED";
            v.push_back({"ready_may_not_have_arrived", unconfirmed});
            // Keeps the marker of the state above but drops the shortcut, so the same sentence is
            // later built with an empty label.
            PillState unconfirmedNoPaste = unconfirmed;
            unconfirmedNoPaste.pasteLabel.clear();
            v.push_back({"ready_may_not_have_arrived_no_paste", unconfirmedNoPaste});
            PillState elevated = stateFor(Phase::ready);
            elevated.message = "MSG_ELEVATED";
            v.push_back({"ready_elevated", elevated});
            PillState err = stateFor(Phase::error);
            err.message = "MSG_ERROR";
            v.push_back({"error", err});
            PillState kept = stateFor(Phase::error);
            kept.kept = true;
            kept.message = "MSG_KEPT";
            v.push_back({"error_kept", kept});
            PillState untilOnline = kept;
            untilOnline.message = "MSG_UNTIL_ONLINE";
            v.push_back({"error_kept_until_online", untilOnline});
            PillState waiting = stateFor(Phase::waiting);
            waiting.kept = true;
            waiting.message = "MSG_READY";
            v.push_back({"waiting", waiting});
            PillState noMicrophone = stateFor(Phase::error);
            noMicrophone.message = "MSG_NO_MICROPHONE";
            v.push_back({"error_no_microphone", noMicrophone});
            PillState config = stateFor(Phase::error);
            config.message = "MSG_CONFIG";
            v.push_back({"error_config", config});
            PillState silentEnd = stateFor(Phase::error);
            silentEnd.message = "MSG_SILENT";
            v.push_back({"error_nothing_heard", silentEnd});
            PillState longErr = stateFor(Phase::error);
            longErr.message = "MSG_LONG";
            v.push_back({"error_long", longErr});
            return v;
        }();
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            std::map<double, std::vector<QImage>> sheet;
            // Fetched after the language switch and again on each pass, so the texts belong to the
            // current language.
            const AppLocalizations& t = orvane::tr();
            // Each state is copied, not referenced. Replacing a marker in the original would leave
            // the English text in place for the languages that follow.
            for (auto [name, state] : states) {
                if (state.message == "MSG_ERROR") state.message = t.msgNoInternet();
                if (state.message == "MSG_MAY_NOT_HAVE_ARRIVED")
                    state.message = t.pillMayNotHaveArrived(state.pasteLabel);
                if (state.message == "MSG_ELEVATED") state.message = t.pillTextReadyElevated();
                if (state.message == "MSG_KEPT") state.message = t.msgConnectionRestored(state.hotkeyLabel);
                if (state.message == "MSG_NO_MICROPHONE")
                    state.message = t.msgMicrophoneUnavailable(t.errorNoMicrophone());
                if (state.message == "MSG_CONFIG")
                    state.message = t.msgSettings(t.configUnusable(t.configWrongType("hotkey", t.configText())) + " " +
                                                  t.configPreviousKept());
                if (state.message == "MSG_UNTIL_ONLINE") state.message = t.msgKeptUntilOnline();
                if (state.message == "MSG_READY") state.message = t.msgDictationReady(state.hotkeyLabel);
                if (state.notice == "HINT_OFFLINE") state.notice = t.pillOfflineStillRecording();
                if (state.notice == "HINT_HOLD") state.notice = t.pillReleaseToFinish(state.hotkeyLabel);
                if (state.notice == "HINT_SILENT")
                    state.notice = t.pillMicrophoneSilent("Realtek High Definition Audio");
                if (state.notice == "HINT_LOST") state.notice = t.msgMicrophoneDisconnectedInserted();
                if (state.message == "MSG_SILENT") state.message = t.msgNothingHeard("USB Headset");
                // Nests several messages into one long line, to show how the pill copes with too
                // much text in each language.
                if (state.message == "MSG_LONG")
                    state.message = t.msgCouldNotStart(t.msgShortcutTaken("Ctrl+Alt+Shift+Win+F12") + " / " +
                                                       t.msgDictationKept(t.backendServerError(503)));
                PillView pill({});
                pill.setAttribute(Qt::WA_DontShowOnScreen);
                // The size comes from the state after its markers are replaced, the same state the
                // view receives on the next line.
                pill.resize(pillSize(state));
                pill.setState(state);
                pill.show();
                QTest::qWait(120);  // let the level bars settle
                for (double ratio : {1.0, 1.5, 2.0}) {
                    // The pixel size follows the scale: a 196 × 28 pill becomes 294 × 42 at 1.5x.
                    QImage image(pill.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    // With the ratio set, painting uses logical coordinates, so the pill is drawn
                    // sharply at the larger size and not in a corner of the image.
                    image.setDevicePixelRatio(ratio);
                    // A new QImage holds undefined pixels, and whatever the pill leaves
                    // transparent would show them.
                    image.fill(Qt::white);
                    pill.render(&image);
                    // A ratio of 1.0 is written as "1", which gives names such as en_idle_1x.png
                    // and en_idle_1.5x.png.
                    image.save(QString("%1/%2_%3_%4x.png").arg(out, language, name).arg(ratio));
                    sheet[ratio].push_back(image);
                }
            }
            // One sheet per language and scale, every phase under the other.
            for (const auto& [ratio, images] : sheet) {
                // 470 is the widest pill plus 5 on either side, and 38 is the pill height of 28
                // plus a gap of 10. The 23 states make a sheet 874 pixels high at 1x.
                QImage all(QSize(int(470 * ratio), int(38 * ratio * images.size())), QImage::Format_RGB32);
                all.setDevicePixelRatio(ratio);
                all.fill(Qt::white);
                QPainter painter(&all);
                int y = 5;
                for (const QImage& image : images) {
                    // The image carries the same ratio as the sheet, so it keeps its logical size,
                    // and steps of 38 are right at each scale.
                    painter.drawImage(QPoint(5, y), image);
                    y += 38;
                }
                // Painting has to be finished before the image is saved.
                painter.end();
                all.save(QString("%1/sheet_%2_%3x.png").arg(out, language).arg(ratio));
            }
        }
        useLanguage("en");
    }
};

// Generates main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPillView)
#include "tst_pill_view.moc"
