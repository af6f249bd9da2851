// The recordings list against the local stand-in over HTTP: the formats of its second
// line, loading and its failures, copying with its two-second "Copied", renaming and
// deleting as the stand-in's documents and objects show them, pages closed while requests
// run, a change of language, and renders of every state.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "cloud/backend.h"
#include "cloud/environment.h"
#include "l10n/l10n.h"
#include "panel/recordings/delete_dialog.h"
#include "panel/recordings/recording_page.h"
#include "panel/recordings/recording_row.h"
#include "panel/recordings/recordings_page.h"
#include "panel/recordings/rename_dialog.h"
#include "panel/shell/navigator.h"
#include "panel/shell/notice.h"
#include "support/local_cloud.h"
#include "support/signed_in_window.h"
#include "support/test_support.h"
#include "ui/icon_button.h"
#include "ui/rebuild_all.h"

using namespace orvane;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class TestRecordings : public QObject {
    Q_OBJECT
    std::unique_ptr<test::LocalCloud> cloud;
    std::unique_ptr<test::SignedInWindow> window;
    Backend* backend = nullptr;  // the window's
    // Borrowed from window like backend: init() sets both again, and neither may be used after
    // cleanup().
    Navigator* navigator = nullptr;
    std::string uid;

    std::string bucket() const { return Environment::named("local").storageBucket(); }
    // Documents and audio are both kept under the user's id, so these paths are valid once init()
    // has set uid.
    std::string documentPath(const std::string& id) const { return "users/" + uid + "/Recording/" + id; }
    std::string objectName(const std::string& file) const { return "recordings/" + uid + "/" + file; }

    // A recording as the other apps store it: its document, its newest text and its audio.
    void add(const std::string& id, const std::string& name, const std::string& created, int status = 3,
             const std::string& text = "Its text.", const std::string& fileName = "") {
        // Firestore's REST format wraps each value with its type and writes integers as strings.
        // 65000 ms is the 1:05 that the row tests expect.
        Json fields = {{"transcription_status", {{"integerValue", std::to_string(status)}}},
                       {"duration_ms", {{"integerValue", "65000"}}},
                       {"created_at", {{"stringValue", created}}}};
        if (!name.empty()) fields["recordingName"] = {{"stringValue", name}};
        const std::string file = fileName.empty() ? id + ".wav" : fileName;
        fields["fileName"] = {{"stringValue", file}};
        cloud->putDocument(documentPath(id), fields);
        // The improved text is empty, so the raw one is what a copy is expected to put on the
        // clipboard.
        cloud->putDocument(documentPath(id) + "/transcription/t1", {{"raw_transcription", {{"stringValue", text}}},
                                                                    {"improved_transcription", {{"stringValue", ""}}},
                                                                    {"created_at", {{"stringValue", created}}}});
        cloud->putObject(bucket(), objectName(file), "RIFF");
    }

    // Pushes a new list page and returns when it has stopped loading, whatever the outcome:
    // unavailable and empty count too, and the caller checks which it was. It throws on a timeout
    // because QVERIFY returns without a value and so cannot be used in a function that returns a
    // pointer.
    RecordingsPage* open() {
        auto* page = new RecordingsPage(*backend);
        detach(navigator->push(page));
        if (!test::waitUntil([&] { return page->state() != RecordingsPage::State::loading; }, 15s))
            throw std::runtime_error("the list did not load");
        return page;
    }
    static RecordingRow* row(RecordingsPage& page, const std::string& id) {
        for (RecordingRow* r : page.rows())
            if (r->recording().identifier == id) return r;
        return nullptr;
    }
    // These are the stored names, so a recording without one gives an empty string here, not the
    // Untitled its row shows.
    static QStringList names(RecordingsPage& page) {
        QStringList out;
        for (RecordingRow* r : page.rows()) out << QString::fromStdString(r->recording().name);
        return out;
    }
    QString notice() const { return navigator->notice()->isVisible() ? navigator->notice()->text() : QString(); }
    // Deletions requested with deleteLater() normally wait for the event loop; sending the
    // DeferredDelete events carries them out before this returns. The page pointer must not be
    // used afterwards.
    static void close(Page* page) {
        page->finish();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A rename is a PATCH on the document, so these are the renames sent since the request log was
    // last cleared.
    Json patches() {
        Json out = Json::array();
        for (const auto& r : cloud->requests("/v1/"))
            if (r["method"] == "PATCH") out.push_back(r);
        return out;
    }

private slots:
    void initTestCase() {
        cloud = std::make_unique<test::LocalCloud>();
        useLanguage("en");
    }
    void init() {
        cloud->reset();
        window = std::make_unique<test::SignedInWindow>(*cloud, "listener");
        backend = &window->backend();
        navigator = &window->navigator();
        uid = window->uid();
    }
    // Runs even when a test has failed part of the way, so its language does not reach the next
    // test.
    void cleanup() {
        window.reset();
        useLanguage("en");
    }

    void formats_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("date");
        const QDateTime march5(QDate(2026, 3, 5), QTime(14, 7, 30));
        const QDateTime morning(QDate(2026, 12, 24), QTime(9, 5));
        QTest::newRow("en") << "en" << march5 << "March 5, 14:07";
        QTest::newRow("fr") << "fr" << march5 << "5 mars, 14:07";
        QTest::newRow("de") << "de" << march5 << "5. März, 14:07";
        QTest::newRow("nl") << "nl" << march5 << "5 maart, 14:07";
        QTest::newRow("en morning") << "en" << morning << "December 24, 09:05";
        QTest::newRow("fr morning") << "fr" << morning << "24 décembre, 09:05";
        // An invalid time gives an empty date, which is what leaves a row with just the separator
        // and the length.
        QTest::newRow("none") << "en" << QDateTime() << "";
    }
    // Dates in each language's own order and words; lengths and the player's clock.
    void formats() {
        QFETCH(QString, language);
        QFETCH(QDateTime, time);
        QFETCH(QString, date);
        useLanguage(language.toStdString());
        QCOMPARE(RecordingsPage::date(time), date);
        // Whole seconds are counted and the rest dropped: 999 ms is 0:00 and 599999 ms is 9:59.
        // Minutes do not turn into hours: 7265000 ms is 7265 s, 121 * 60 + 5, so 121:05. The list
        // and the recording page must agree on each.
        const std::vector<std::pair<std::int64_t, QString>> lengths{
            {0, "0:00"}, {999, "0:00"}, {65000, "1:05"}, {599999, "9:59"}, {600000, "10:00"}, {7265000, "121:05"}};
        for (const auto& [ms, text] : lengths) {
            QCOMPARE(RecordingsPage::duration(ms), text);
            QCOMPARE(RecordingPage::clock(ms), text);
        }
    }

    // Rows in the order received, with their badge state, name, date and length; an
    // unreadable time leaves only " · " and the length, a missing name reads "Untitled";
    // copying only once transcribed.
    void loadShowsTheRowsInOrder() {
        add("old", "Older one", "2026-03-04T10:00:00Z");
        // Status 1 stands for a recording not yet transcribed: its copy button must be disabled
        // below, unlike those with the default status 3.
        add("new", "Newer one", "2026-03-05T13:07:00Z", 1);
        add("odd", "", "not a date");
        auto* page = open();
        QCOMPARE(page->state(), RecordingsPage::State::list);
        // Ordered by the creation text, descending: the unreadable one sorts first.
        QCOMPARE(names(*page), (QStringList{"", "Newer one", "Older one"}));
        RecordingRow* fresh = row(*page, "new");
        // The stored time is UTC and the row shows local time, so the expected date is converted
        // too and does not depend on the machine's time zone.
        QCOMPARE(fresh->shownDetails(),
                 RecordingsPage::date(QDateTime(QDate(2026, 3, 5), QTime(13, 7), Qt::UTC).toLocalTime()) + " · 1:05");
        QVERIFY(!fresh->copyButton()->isEnabled());
        QVERIFY(row(*page, "old")->copyButton()->isEnabled());
        QCOMPARE(row(*page, "odd")->shownDetails(), QString(" · 1:05"));
        QCOMPARE(row(*page, "odd")->shownName(), QString("Untitled"));
        QCOMPARE(row(*page, "new")->copyButton()->text(), QString("Copy"));
    }

    // A recording the desktop sent through the functions is listed with its date, length
    // and a finished transcription, its audio playable from the stand-in's storage.
    void sentRecordingIsListed() {
        test::await(backend->sendRecording(std::string(44 + 32000, '\0'), 1500));
        auto* page = open();
        QCOMPARE(page->rows().size(), 1u);
        const Recording& sent = page->rows().front()->recording();
        QVERIFY(sent.created.isValid());
        // The creation time is set during the send, so it is compared with the clock within a
        // minute instead of exactly.
        QVERIFY(std::abs(sent.created.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(sent.transcribed);
        QCOMPARE(sent.durationMs, 1500);
        // 1500 ms counts as one whole second. The next check rules out a leading separator, which
        // would mean the date could not be read.
        QVERIFY(page->rows().front()->shownDetails().endsWith(" · 0:01"));
        QVERIFY(!page->rows().front()->shownDetails().startsWith(" · "));
        QVERIFY(cloud->object(bucket(), objectName(sent.fileName)).has_value());
    }

    // A failed load shows the unavailable text until a refresh; an empty account its own text.
    void failureAndEmpty() {
        // The list is read with a POST, and times 1 makes the fault hit one request, so the
        // refresh below succeeds.
        cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"status", 503}, {"times", 1}});
        auto* page = open();
        QCOMPARE(page->state(), RecordingsPage::State::unavailable);
        QVERIFY(page->unavailableLabel()->isVisible());
        QCOMPARE(page->unavailableLabel()->text(), QString("The list is unavailable. Check your Internet connection."));
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        QCOMPARE(page->state(), RecordingsPage::State::loading);
        QVERIFY(test::waitUntil([&] { return page->state() != RecordingsPage::State::loading; }));
        QCOMPARE(page->state(), RecordingsPage::State::empty);
        QVERIFY(page->emptyLabel()->isVisible());
        QCOMPARE(page->emptyLabel()->text(), QString("No recordings."));
        add("r1", "Back online", "2026-03-05T13:07:00Z");
        test::await(page->reload());
        QCOMPARE(names(*page), QStringList{"Back online"});
        // Loaded once when shown, then only on request.
        QCOMPARE(cloud->requests("/v1/").size(), 3u);
    }

    // Two copies within two seconds: the second reads "Copied", the first "Copy" at once,
    // and the second goes back two seconds after its own copy. A blank text and an
    // unreadable one are reported, and copy nothing.
    void copying() {
        add("a", "First", "2026-03-04T10:00:00Z", 3, "Text of the first.");
        add("b", "Second", "2026-03-05T10:00:00Z", 3, "Text of the second.");
        add("blank", "Blank", "2026-03-03T10:00:00Z", 3, "   ");
        auto* page = open();
        QApplication::clipboard()->setText("before");
        QTest::mouseClick(row(*page, "a")->copyButton(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return page->copied() == std::optional<std::string>("a"); }));
        QCOMPARE(QApplication::clipboard()->text(), QString("Text of the first."));
        QCOMPARE(row(*page, "a")->copyButton()->text(), QString("Copied"));
        // With the second copy about 1200 ms after the first, the next wait of 1000 ms ends at
        // about 2200 ms: past the first copy's two seconds but within the second's, which end near
        // 3200. A timer left over from the first copy would clear the second's mark too early.
        QTest::qWait(1200);
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        test::await(page->copy(row(*page, "b")->recording()));
        QCOMPARE(QApplication::clipboard()->text(), QString("Text of the second."));
        QCOMPARE(row(*page, "a")->copyButton()->text(), QString("Copy"));
        QCOMPARE(row(*page, "b")->copyButton()->text(), QString("Copied"));
        QTest::qWait(1000);  // past two seconds after the first copy
        QVERIFY(row(*page, "b")->copied());
        QVERIFY(test::waitUntil([&] { return !row(*page, "b")->copied(); }, 3s));
        QVERIFY2(sinceSecond.elapsed() >= 2000, qPrintable(QString::number(sinceSecond.elapsed())));
        QVERIFY(!page->copied());

        test::await(page->copy(row(*page, "blank")->recording()));
        QCOMPARE(notice(), QString("This recording has no text."));
        QCOMPARE(QApplication::clipboard()->text(), QString("Text of the second."));
        cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"status", 503}});
        test::await(page->copy(row(*page, "a")->recording()));
        QCOMPARE(notice(), QString("The text could not be read. Check your Internet connection."));
        QVERIFY(!page->copied());
    }

    // stored is the name expected in the end. Where it equals the original Call with Ann, the test
    // expects that no rename is sent at all.
    void renaming_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new name, button") << "  Meeting notes "
                                          << "button"
                                          << "Meeting notes";
        QTest::newRow("new name, enter") << "Meeting notes"
                                         << "enter"
                                         << "Meeting notes";
        // Padding is trimmed before the comparison, so this counts as unchanged.
        QTest::newRow("same name padded") << "   Call with Ann  "
                                          << "button"
                                          << "Call with Ann";
        QTest::newRow("blank") << "   "
                               << "button"
                               << "Call with Ann";
        QTest::newRow("cancelled") << "Meeting notes"
                                   << "cancel"
                                   << "Call with Ann";
        QTest::newRow("escape") << "Meeting notes"
                                << "escape"
                                << "Call with Ann";
    }
    // The dialog holds the current name, selected; only a changed, non-blank name is sent,
    // and the list is read again after it.
    void renaming() {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, stored);
        add("r1", "Call with Ann", "2026-03-05T10:00:00Z");
        auto* page = open();
        cloud->clearRequests();
        // Through the row's menu, as the user does it.
        RecordingRow* line = row(*page, "r1");
        auto* entry = line->moreButton()->menu()->findChild<QPushButton*>("rename");
        QVERIFY(entry);
        entry->click();
        auto* dialog = page->findChild<RenameDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->field()->text(), QString("Call with Ann"));
        QCOMPARE(dialog->field()->selectedText(), QString("Call with Ann"));
        dialog->field()->setText(typed);
        if (how == "button")
            dialog->renameButton()->click();
        else if (how == "enter")
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        else if (how == "cancel")
            dialog->cancelButton()->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        const bool sent = stored != "Call with Ann";
        if (sent) QVERIFY(test::waitUntil([&] { return names(*page) == QStringList{stored}; }));
        // Gives an unwanted request time to arrive; without the wait, the zero expected for
        // unchanged names could pass before the request had been logged.
        QTest::qWait(100);
        QCOMPARE(patches().size(), sent ? 1u : 0u);
        QCOMPARE(cloud->document(documentPath("r1"))["fields"]["recordingName"]["stringValue"].get<std::string>(),
                 stored.toStdString());
        QCOMPARE(names(*page), QStringList{stored});
    }

    // A failed rename says so and leaves the list as it was.
    void renameFailure() {
        add("r1", "Call with Ann", "2026-03-05T10:00:00Z");
        auto* page = open();
        cloud->clearRequests();
        cloud->fault({{"path", "/v1/"}, {"method", "PATCH"}, {"status", 500}, {"times", 1}});
        // rename() has opened its dialog by the time it returns and finishes after the answer. So
        // the dialog is filled in and confirmed before the await; awaiting first would wait for an
        // answer that nobody gives.
        auto renamed = page->rename(row(*page, "r1")->recording());
        auto* dialog = page->findChild<RenameDialog*>();
        dialog->field()->setText("New");
        dialog->renameButton()->click();
        test::await(renamed);
        QCOMPARE(notice(), QString("The recording could not be renamed. Check your Internet connection."));
        QCOMPARE(names(*page), QStringList{"Call with Ann"});
        QCOMPARE(cloud->requests("/v1/").size(), 1u);  // the patch, no reload
    }

    void deleting_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("documentLeft");
        QTest::addColumn<bool>("audioLeft");
        QTest::addColumn<QString>("message");
        const QString failed =
            "The recording could not be deleted completely. Check your Internet connection, then try again.";
        QTest::newRow("deleted") << "ok" << false << false << "";
        QTest::newRow("cancelled") << "cancel" << true << true << "";
        // A 500 is not taken as a missing function: the client does not start deleting by itself,
        // so both parts stay.
        QTest::newRow("function fails") << "500" << true << true << failed;
        // The function is missing: the client deletes by itself, and the audio refuses.
        QTest::newRow("audio delete fails") << "storage 500" << true << true << failed;
        // The function deletes the document and its texts, then fails on the audio.
        QTest::newRow("document deleted, audio fails") << "audio fails" << false << true << failed;
        QTest::newRow("client-side delete") << "storage ok" << false << false << "";
    }
    // The dialog names the recording; what the stand-in holds afterwards; the list is read
    // again in every case but a cancel (a recording added meanwhile shows then).
    void deleting() {
        QFETCH(QString, answer);
        QFETCH(bool, documentLeft);
        QFETCH(bool, audioLeft);
        QFETCH(QString, message);
        add("r1", "Call with Ann", "2026-03-05T10:00:00Z");
        add("r2", "Kept", "2026-03-04T10:00:00Z");
        auto* page = open();
        if (answer == "500")
            cloud->fault({{"path", cloud->functionPath("desktopDelete")}, {"status", 500}, {"times", 1}});
        if (answer.startsWith("storage")) {
            // A 404 with this body is what makes the client delete by itself; the storage 500 case
            // adds a second fault that refuses the audio.
            cloud->fault({{"path", cloud->functionPath("desktopDelete")},
                          {"status", 404},
                          {"body", R"({"error":{"message":"Function not found","status":"NOT_FOUND"}})"},
                          {"times", 1}});
            if (answer == "storage 500")
                cloud->fault({{"path", "/v0/b/"}, {"method", "DELETE"}, {"status", 500}, {"times", 1}});
        }
        if (answer == "audio fails") cloud->script("desktopDelete.audioFails", true);
        // Added after the page has loaded, so it can show up only if the list is read again. Its
        // date is the oldest of the three, which puts it last.
        add("r3", "Added meanwhile", "2026-03-01T10:00:00Z");
        cloud->clearRequests();
        auto* entry = row(*page, "r1")->moreButton()->menu()->findChild<QPushButton*>("delete");
        entry->click();
        auto* dialog = page->findChild<DeleteDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->textLabel()->text(),
                 QString("“Call with Ann” will be permanently deleted, with its text and audio, here and in the "
                         "mobile and web app."));
        if (answer == "cancel")
            dialog->cancelButton()->click();
        else
            dialog->deleteButton()->click();
        // Waits for the new reading of the list, not just for some request: deleting on the client
        // side also sends requests under /v1/, and the list query is the POST. The state must be
        // list again and have rows, so the checks below do not run on a page that is still
        // loading.
        if (answer != "cancel")
            QVERIFY(test::waitUntil([&] {
                return cloud->requests("/v1/").size() >= 1 && page->state() == RecordingsPage::State::list &&
                       !page->rows().empty() && cloud->requests("/v1/").back()["method"] == "POST";
            }));
        // On a cancel nothing was waited for, so this gives an unwanted delete time to show.
        QTest::qWait(100);
        QCOMPARE(cloud->document(documentPath("r1")).is_null(), !documentLeft);
        QCOMPARE(cloud->document(documentPath("r1") + "/transcription/t1").is_null(), !documentLeft);
        QCOMPARE(cloud->object(bucket(), objectName("r1.wav")).has_value(), audioLeft);
        QVERIFY(cloud->object(bucket(), objectName("r2.wav")).has_value());
        QCOMPARE(notice(), message);
        // Newest first: Call with Ann from March 5 if it is left, Kept from March 4, then Added
        // meanwhile from March 1 unless the dialog was cancelled and the old list stands.
        QStringList expected{"Kept"};
        if (documentLeft) expected.prepend("Call with Ann");
        if (answer != "cancel") expected.append("Added meanwhile");
        QCOMPARE(names(*page), expected);
    }

    // Answers that arrive after the page has closed change nothing and crash nothing: the
    // first load, a reload, a copy and a rename in flight.
    void closedWhileRequestsRun() {
        add("r1", "Call with Ann", "2026-03-05T10:00:00Z");
        // Each answer is held back 300 ms, so the page can be closed while its first load is still
        // under way. The fault carries no times and is cleared by hand before the next page opens.
        cloud->fault({{"path", "/v1/"}, {"delayMs", 300}});
        auto* loading = new RecordingsPage(*backend);
        detach(navigator->push(loading));
        QApplication::processEvents();
        QCOMPARE(loading->state(), RecordingsPage::State::loading);
        close(loading);
        cloud->clearFaults();

        auto* page = open();
        // A copy, not a reference: it is used while a reload is running and the page's own list
        // may be replaced.
        const Recording recording = page->recordings().front();
        cloud->fault({{"path", "/v1/"}, {"delayMs", 300}});
        detach(page->reload());
        detach(page->copy(recording));
        auto renamed = page->rename(recording);
        auto* dialog = page->findChild<RenameDialog*>();
        dialog->field()->setText("Renamed late");
        dialog->renameButton()->click();
        // Set after the copy has started: if its late answer were still used, it would replace
        // this text.
        QApplication::clipboard()->setText("before");
        close(page);
        // Longer than the 300 ms delay, so the late answers arrive while the test is still
        // watching.
        QTest::qWait(800);
        QCOMPARE(navigator->depth(), 0);
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        // The rename itself was sent and stored; only the screen's part was dropped.
        QCOMPARE(cloud->document(documentPath("r1"))["fields"]["recordingName"]["stringValue"].get<std::string>(),
                 std::string("Renamed late"));
    }

    // A click on a row opens its page; a change of language renames the page and its rows.
    void openAndLanguage() {
        add("r1", "Call with Ann", "2026-03-05T10:00:00Z");
        auto* page = open();
        QTest::mouseClick(row(*page, "r1"), Qt::LeftButton, {}, QPoint(80, 20));
        QCOMPARE(navigator->depth(), 2);
        auto* opened = qobject_cast<RecordingPage*>(navigator->top());
        QVERIFY(opened);
        QCOMPARE(opened->recording().identifier, std::string("r1"));
        close(opened);
        useLanguage("fr");
        // Makes the widgets that already exist take up the new language; the row is looked up
        // again afterwards rather than kept from before.
        rebuildAll();
        QCOMPARE(page->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively) != nullptr, true);
        QCOMPARE(row(*page, "r1")->copyButton()->text(), QString("Copier"));
        QVERIFY(row(*page, "r1")->shownDetails().startsWith("5 mars"));
        QCOMPARE(page->refreshButton()->toolTip(), QString("Actualiser"));
    }

    // Renders every state of the list and its dialogs in every language at 1x, 1.5x and 2x
    // when ORVANE_PANEL_SNAPSHOTS names a folder, to look at them.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the recordings list");
        QDir().mkpath(out);
        // A long name, an untranscribed recording and one without a name or a readable date show
        // the row's edge cases side by side.
        add("r1", "Réunion avec le cabinet Dupont-Janssens au sujet du dossier de succession", "2026-03-05T13:07:00Z",
            3);
        add("r2", "Call with Ann", "2026-03-04T09:15:00Z", 1);
        add("r3", "", "not a date", 3);
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (double ratio : {1.0, 1.5, 2.0}) {
                // Turns the event loop once so that pending layout work is done, then renders at
                // ratio times the size. The file name carries state, language and scale, so no
                // image overwrites another.
                const auto save = [&](QWidget& widget, const QString& name) {
                    QApplication::processEvents();
                    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    widget.render(&image);
                    image.save(QString("%1/recordings_%2_%3_%4x.png").arg(out, name, language).arg(ratio));
                };
                // Holds the first answer back so that the loading state lasts long enough to be
                // rendered; times 1 leaves the later requests undelayed.
                cloud->fault({{"path", "/v1/"}, {"delayMs", 300}, {"times", 1}});
                auto* page = new RecordingsPage(*backend);
                detach(navigator->push(page));
                QApplication::processEvents();
                save(*navigator, "loading");
                QVERIFY(test::waitUntil([&] { return page->state() == RecordingsPage::State::list; }));
                save(*navigator, "list");
                test::await(page->copy(row(*page, "r1")->recording()));
                save(*navigator, "copied");
                // The result is kept but not awaited: the dialog stays open to be rendered and is
                // then rejected, so no rename is sent. The delete dialog goes the same way.
                auto renamed = page->rename(row(*page, "r1")->recording());
                auto* rename = page->findChild<RenameDialog*>();
                rename->adjustSize();
                save(*rename, "rename");
                rename->reject();
                auto removed = page->remove(row(*page, "r1")->recording());
                auto* remove = page->findChild<DeleteDialog*>();
                remove->adjustSize();
                save(*remove, "delete");
                remove->reject();
                QMenu* menu = row(*page, "r1")->moreButton()->menu();
                menu->adjustSize();
                save(*menu, "menu");
                close(page);

                // Fails the next list query once, so open() returns with the page unavailable.
                cloud->fault({{"path", "/v1/"}, {"method", "POST"}, {"status", 500}, {"times", 1}});
                auto* failed = open();
                save(*navigator, "unavailable");
                close(failed);
            }
        }
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            cloud->reset();
            // The new window starts on an account without recordings and renews backend and
            // navigator, which open() uses.
            init();
            auto* empty = open();
            QImage image(navigator->size(), QImage::Format_ARGB32_Premultiplied);
            navigator->render(&image);
            image.save(QString("%1/recordings_empty_%2_1x.png").arg(out, language));
            close(empty);
        }
        useLanguage("en");
    }
};

QTEST_MAIN(TestRecordings)
#include "tst_recordings.moc"
