// Every screen of the settings window as assistive technology sees it on the headless
// desktop: the screens are opened in this process, which answers the accessibility bus, and
// tests/support/atspi.py reads their tree as a screen reader does. Every control has a name
// and a role, and every control that works is a stop of the Tab order (in reading order, the
// same backwards with Shift+Tab, never leaving the screen for the one it covers). Then the
// user's errands from the keyboard alone, with real key presses: signing in and up, and the
// recordings played, copied, renamed, deleted and loaded again after a failure.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <nlohmann/json.hpp>

#include "cloud/account.h"
#include "cloud/environment.h"
#include "l10n/l10n.h"
#include "panel/correction/correction_view.h"
#include "panel/kleos/add_address_dialog.h"
#include "panel/kleos/kleos_page.h"
#include "panel/recordings/delete_dialog.h"
#include "panel/recordings/play_button.h"
#include "panel/recordings/recording_page.h"
#include "panel/recordings/recording_row.h"
#include "panel/recordings/recordings_page.h"
#include "panel/recordings/rename_dialog.h"
#include "panel/settings/settings_view.h"
#include "panel/settings/shortcut_dialog.h"
#include "panel/settings/texts_by_language_page.h"
#include "panel/shell/choice_sheet.h"
#include "panel/shell/form_row.h"
#include "panel/shell/navigator.h"
#include "panel/shell/notice.h"
#include "panel/shell/page.h"
#include "panel/shell/panel.h"
#include "panel/shell/panel_look.h"
#include "panel/shell/row.h"
#include "panel/shell/toggle_switch.h"
#include "panel/signin/sign_in_view.h"
#include "platform/platform.h"
#include "support/desktop.h"
#include "support/local_cloud.h"
#include "support/pill_process.h"
#include "support/temp_data_folder.h"
#include "support/test_support.h"
#include "ui/icon_button.h"
#include "ui/palette.h"

using namespace orvane;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const std::string email = "reader@orvane.test";
const std::string password = "reader-secret";

// Roles of the elements a user operates.
const QStringList controlRoles{"push button",   "toggle button", "check box",       "radio button", "text",
                               "password text", "entry",         "combo box",       "slider",       "spin button",
                               "link",          "menu item",     "check menu item", "page tab"};
// Roles that say nothing of what a stop of the Tab order is.
const QStringList meaninglessRoles{"unknown",          "invalid",     "filler",  "panel",
                                   "redundant object", "scroll pane", "viewport"};

// A second of silence in the WAV layout of the outbox (16 kHz, mono, 16 bits).
std::string silentWav() {
    const std::uint32_t data = 32000;
    std::string wav = "RIFF";
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(char(v >> (8 * i) & 0xff));
    };
    const auto u16 = [&](std::uint16_t v) {
        wav.push_back(char(v & 0xff));
        wav.push_back(char(v >> 8));
    };
    u32(36 + data);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    wav += "data";
    u32(data);
    wav.append(data, '\0');
    return wav;
}

QRect globalRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// Where a widget sits in its window's layout, as if no list were scrolled: reading order.
QRect layoutRect(const QWidget* widget) {
    QPoint at(0, 0);
    const QWidget* w = widget;
    while (w && !w->isWindow()) {
        if (auto* area =
                qobject_cast<const QScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == w)
            at += area->viewport()->pos();  // the content's place, not its scrolled one
        else
            at += w->pos();
        w = w->parentWidget();
    }
    return QRect(at, widget->size());
}

// The index path of `widget` in the accessibility tree: its window among the application's
// windows, then each child on the way down, as the accessibility bridge numbers them.
QString accessiblePath(QWidget* widget) {
    QStringList path;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    while (iface) {
        QAccessibleInterface* parent = iface->parent();
        if (!parent) break;
        path.prepend(QString::number(parent->indexOfChild(iface)));
        if (parent->role() == QAccessible::Application) break;
        iface = parent;
    }
    return path.join('/');
}

QString describe(const Json& node) {
    return QString("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromStdString(node["role"].get<std::string>()),
             QString::fromStdString(node["name"].get<std::string>()))
        .arg(node["box"][0].get<int>())
        .arg(node["box"][1].get<int>())
        .arg(node["box"][2].get<int>())
        .arg(node["box"][3].get<int>());
}

QString describe(const QWidget* widget) {
    return QString("%1 \"%2\" (%3)")
        .arg(widget->metaObject()->className(), widget->accessibleName(), widget->objectName());
}

bool has(const Json& node, const char* state) {
    for (const Json& s : node["states"])
        if (s == state) return true;
    return false;
}

QRect box(const Json& node) {
    return QRect(node["box"][0].get<int>(), node["box"][1].get<int>(), node["box"][2].get<int>(),
                 node["box"][3].get<int>());
}

// A screen under test: the widget it is made of, and the controls worked by keys other than
// Tab (with the reason in the table).
struct Screen {
    QPointer<QWidget> root;
    std::vector<QPointer<QWidget>> keysOnly;
};

}  // namespace

class TestPanelAccessibility : public QObject {
    Q_OBJECT
public:
    explicit TestPanelAccessibility(test::HeadlessDesktop& desktop) : m_desktop(desktop) {}

private:
    test::HeadlessDesktop& m_desktop;
    std::unique_ptr<test::LocalCloud> m_cloud;
    std::unique_ptr<test::TempDataFolder> m_data;
    std::string m_uid;
    Platform m_platform;
    std::unique_ptr<Account> m_signedIn;
    std::unique_ptr<Account> m_signedOut;
    std::unique_ptr<QWidget> m_window;
    Panel* m_panel = nullptr;
    QSize m_windowSize{440, 760};
    std::vector<std::unique_ptr<Account>> m_accounts;  // outlive the window that shows them

    // A signed-out account of its own folder.
    Account& newAccount(const char* folder) {
        m_accounts.push_back(std::make_unique<Account>(Environment::named("local"), m_data->appData() / folder));
        return *m_accounts.back();
    }

    // The settings window as the settings process makes it, on `account`.
    Panel* openWindow(Account& account, std::optional<QString> word = std::nullopt) {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle("orvane");
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_panel = new Panel(account, std::move(word), m_platform,
                            [](Account& a, const QString& w) -> QWidget* { return new CorrectionView(a, w); });
        m_panel->navigator()->setAnimated(false);
        layout->addWidget(m_panel);
        m_window->resize(m_windowSize);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), 10000)) throw std::runtime_error("no window");
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get(), 5000)) throw std::runtime_error("the window is not active");
        return m_panel;
    }

    SettingsView* openSettings() {
        openWindow(*m_signedIn);
        auto* view = qobject_cast<SettingsView*>(m_panel->view());
        if (!view) throw std::runtime_error("no settings view");
        test::await(view->loaded());
        if (!test::waitUntil([&] { return view->row("kleos") != nullptr; })) throw std::runtime_error("no Kleos row");
        return view;
    }

    template <class T>
    T* shown(std::chrono::milliseconds wait = 10s) {
        T* found = nullptr;
        test::waitUntil(
            [&] {
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
                return found != nullptr;
            },
            wait);
        return found;
    }

    RecordingsPage* openRecordings() {
        SettingsView* view = openSettings();
        view->row("recordings")->click();
        auto* page = shown<RecordingsPage>();
        if (!page || !test::waitUntil([&] { return page->state() == RecordingsPage::State::list; }, 15s))
            throw std::runtime_error("the recordings did not load");
        return page;
    }

    QMenu* openMoreMenu(RecordingsPage& page) {
        QToolButton* more = page.rows().front()->moreButton();
        more->menu()->popup(more->mapToGlobal(QPoint(0, more->height())));
        return shown<QMenu>();
    }

    static QStringList screenNames() {
        return {"sign in",         "sign up",           "correction",    "settings",      "choice sheet",
                "shortcut dialog", "texts by language", "kleos",         "country sheet", "address dialog",
                "recordings",      "rename dialog",     "delete dialog", "recording page"};
    }

    // Opens one screen of the table.
    Screen open(const QString& name) {
        if (name == "sign in") return {openWindow(*m_signedOut)->view(), {}};
        if (name == "sign up") {
            auto* view = qobject_cast<SignInView*>(openWindow(*m_signedOut)->view());
            view->switchMode(true);
            return {view, {}};
        }
        if (name == "correction") return {openWindow(*m_signedIn, QString("Dupond"))->view(), {}};
        if (name == "settings") return {openSettings(), {}};
        if (name == "choice sheet") {
            openSettings()->row("insert_mode")->click();
            return {shown<ChoiceSheet>(), {}};
        }
        if (name == "shortcut dialog") {
            openSettings()->row("hotkey")->click();
            auto* dialog = shown<ShortcutDialog>();
            Screen screen{dialog, {}};
            // Every key belongs to the capture there: Enter saves, Escape cancels.
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) screen.keysOnly.push_back(button);
            return screen;
        }
        if (name == "texts by language") {
            openSettings()->row("dictionaries")->click();
            return {shown<TextsByLanguagePage>(), {}};
        }
        if (name == "kleos" || name == "address dialog" || name == "country sheet") {
            openSettings()->row("kleos")->click();
            auto* page = shown<KleosPage>();
            test::waitUntil([&] { return page->state() == KleosPage::State::form; });
            if (name == "kleos") return {page, {}};
            if (name == "country sheet") {  // the longest: it scrolls in the smallest window
                page->countryLine()->click();
                return {shown<ChoiceSheet>(), {}};
            }
            detach(page->addAddress());
            return {shown<AddAddressDialog>(), {}};
        }
        if (name == "recordings") return {openRecordings(), {}};
        if (name == "rename dialog" || name == "delete dialog") {
            QMenu* menu = openMoreMenu(*openRecordings());
            menu->findChild<QPushButton*>(name == "rename dialog" ? "rename" : "delete")->click();
            if (name == "rename dialog") return {shown<RenameDialog>(), {}};
            return {shown<DeleteDialog>(), {}};
        }
        if (name == "recording page") {
            RecordingsPage* list = openRecordings();
            list->rows().front()->click();
            auto* page = shown<RecordingPage>();
            test::waitUntil([&] { return page->ready().has_value() && page->ready().value(); });
            return {page, {}};
        }
        throw std::runtime_error("no such screen");
    }

    // The stops of the Tab order from the current focus, one period of them (a text with two
    // links is two stops of one widget).
    static std::vector<QWidget*> tabStops(Qt::Key key) {
        std::vector<QWidget*> seen;
        for (int i = 0; i < 120; ++i) {
            QWidget* focus =
                QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            if (!focus) break;
            QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen.push_back(QApplication::focusWidget());
        }
        for (std::size_t period = 1; period <= seen.size() / 2; ++period) {
            bool repeats = true;
            for (std::size_t i = period; i < seen.size() && repeats; ++i) repeats = seen[i] == seen[i - period];
            if (repeats) return std::vector<QWidget*>(seen.begin(), seen.begin() + long(period));
        }
        return seen;
    }

    // Real key presses, sent to the window that has the keyboard.
    void keys(const QStringList& names) { m_desktop.run("xdotool", QStringList{"key", "--delay", "80"} + names); }
    void type(const QString& text) { m_desktop.run("xdotool", {"type", "--delay", "20", text}); }
    static bool focusIs(const QWidget* widget) {
        return test::waitUntil([&] { return QApplication::focusWidget() == widget; }, 5s);
    }
    static QString focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? describe(focus) : QString("nothing");
    }
    // Presses Tab until `widget` has the focus (at most `most` times).
    bool tabTo(const QWidget* widget, int most = 20) {
        for (int i = 0; i < most && QApplication::focusWidget() != widget; ++i) {
            keys({"Tab"});
            test::waitUntil([] { return false; }, 30ms);
        }
        return QApplication::focusWidget() == widget;
    }
    bool keyboardOn(QWidget* window) {
        return m_desktop.focusWindow(window->winId()) &&
               test::waitUntil([&] { return QApplication::activeWindow() == window; });
    }

    // A recording of a second of silence, as the outbox stores it; its text names it.
    void addRecording(const std::string& uid, const std::string& id, const std::string& name, int status) {
        const std::string document = "users/" + uid + "/Recording/" + id;
        m_cloud->putDocument(document, {{"transcription_status", {{"integerValue", std::to_string(status)}}},
                                        {"duration_ms", {{"integerValue", "1000"}}},
                                        {"created_at", {{"stringValue", "2025-03-05T14:07:00Z"}}},
                                        {"recordingName", {{"stringValue", name}}},
                                        {"fileName", {{"stringValue", id + ".wav"}}}});
        m_cloud->putDocument(document + "/transcription/t1",
                             {{"raw_transcription", {{"stringValue", "Its text, " + name + "."}}},
                              {"created_at", {{"stringValue", "2025-03-05T14:07:00Z"}}}});
        m_cloud->putObject(Environment::named("local").storageBucket(), "recordings/" + uid + "/" + id + ".wav",
                           silentWav());
    }

    // Acts on the real program's window through its accessibility tree (see atspi.py); with
    // "where", the element's extents go to `where`.
    bool inProgram(const QString& command, const QString& name, const QString& role, QByteArray* where = nullptr) {
        return m_desktop.accessible("orvane_desktop", command, name, role, where);
    }
    // Clicks the middle of the program's element with the mouse, where the screen reader says it
    // is, in a program scaled by `scale`.
    bool clickInProgram(const QString& name, const QString& role, int scale) {
        QByteArray where;
        if (!inProgram("where", name, role, &where)) return false;
        const QList<QByteArray> box = where.trimmed().split(' ');
        if (box.size() != 4) return false;
        // Qt 6.4's bridge gives the extents in the program's own pixels, not the screen's.
        const int x = (box[0].toInt() + box[2].toInt() / 2) * scale, y = (box[1].toInt() + box[3].toInt() / 2) * scale;
        if (!QRect(0, 0, 1920, 1080).contains(x, y)) {
            qWarning() << name << "is off the screen at" << x << y;
            return false;
        }
        m_desktop.run("xdotool", {"mousemove", QString::number(x), QString::number(y), "click", "1"});
        return true;
    }

    // The accessibility tree under `root`, read by another process as a screen reader reads
    // it, while this one answers.
    Json tree(QWidget* root) {
        QProcess reader;
        reader.setProcessEnvironment(m_desktop.environment());
        reader.start("/usr/bin/python3", {ORVANE_SOURCE_DIR "/tests/support/atspi.py", "--tree",
                                          QString::number(QCoreApplication::applicationPid()), accessiblePath(root)});
        test::waitUntil([&] { return reader.state() == QProcess::NotRunning; }, 60s);
        const QByteArray out = reader.readAllStandardOutput();
        if (reader.exitCode() != 0 || out.isEmpty())
            throw std::runtime_error("atspi.py: " + reader.readAllStandardError().toStdString());
        return Json::parse(out.toStdString());
    }

private slots:
    void initTestCase() {
        useLanguage("en");
        applyPanelLook();
        m_cloud = std::make_unique<test::LocalCloud>();
        m_uid = m_cloud->createUser(email, password);
        m_data = std::make_unique<test::TempDataFolder>();
        m_platform = createPlatform();
        m_signedIn = std::make_unique<Account>(Environment::named("local"), m_data->create());
        test::await(m_signedIn->signIn(email, password));
        m_signedOut = std::make_unique<Account>(Environment::named("local"), m_data->appData() / "signed-out");
        // Two recordings, one of them still being transcribed.
        addRecording(m_uid, "r1", "Letter to Ann", 3);
        addRecording(m_uid, "r2", "Minutes", 1);
    }

    // Sign-in from the keyboard: the e-mail field has the focus, Enter goes on to the password
    // and signs in; a wrong password says so and keeps both fields; the eye shows the password
    // on Space; Enter on "Log in" signs in.
    void signInByKeyboard() {
        m_cloud->createUser("keys@orvane.test", "keys-secret");
        Account& account = newAccount("keyboard-sign-in");
        auto* view = qobject_cast<SignInView*>(openWindow(account)->view());
        QVERIFY(view && keyboardOn(m_window.get()));
        QVERIFY(focusIs(view->emailField()));
        type("keys@orvane.test");
        keys({"Return"});
        QVERIFY(focusIs(view->passwordField()));
        type("wrong");
        keys({"Return"});
        QVERIFY(test::waitUntil([&] { return !view->busy() && !view->message().isEmpty(); }));
        QCOMPARE(view->message(), orvane::tr().accountWrongCredentials());
        QCOMPARE(view->emailField()->text(), QString("keys@orvane.test"));
        QCOMPARE(view->passwordField()->text(), QString("wrong"));
        keys({"Tab"});
        QVERIFY2(focusIs(view->eyeButton()), qPrintable(focusName()));
        keys({"space"});
        QVERIFY(test::waitUntil([&] { return !view->passwordHidden(); }));
        keys({"shift+Tab", "ctrl+a"});
        type("keys-secret");
        keys({"Tab", "Tab"});
        QVERIFY2(focusIs(view->mainButton()), qPrintable(focusName()));
        keys({"Return"});
        QVERIFY(test::waitUntil([&] { return account.signedIn(); }, 15s));
        QVERIFY(test::waitUntil([&] { return qobject_cast<SettingsView*>(m_panel->view()) != nullptr; }));
    }

    // Sign-up from the keyboard: the mode link, the three fields, both switches with Space,
    // "Create account" with Enter; the new account is signed in.
    void signUpByKeyboard() {
        Account& account = newAccount("keyboard-sign-up");
        auto* view = qobject_cast<SignInView*>(openWindow(account)->view());
        QVERIFY(view && keyboardOn(m_window.get()));
        view->setAccountReadyWait(20, 250ms);
        QVERIFY(tabTo(view->modeLinks()));
        keys({"Return"});  // its first link: "Create an account"
        QVERIFY(test::waitUntil([&] { return view->signUpMode(); }));
        QVERIFY(tabTo(view->emailField()));
        type("newcomer@orvane.test");
        keys({"Return"});
        QVERIFY(focusIs(view->passwordField()));
        type("newcomer-secret");
        keys({"Return"});
        QVERIFY(focusIs(view->confirmationField()));
        type("newcomer-secret");
        QVERIFY2(!view->mainButton()->isEnabled(), "the main button waits for both switches");
        for (ToggleSwitch* toggle : {view->privacySwitch(), view->agreementSwitch()}) {
            QVERIFY2(tabTo(toggle, 4), qPrintable(focusName()));
            keys({"space"});
            QVERIFY(test::waitUntil([&] { return toggle->isChecked(); }));
        }
        keys({"Tab"});
        QVERIFY2(focusIs(view->mainButton()), qPrintable(focusName()));
        keys({"Return"});
        QVERIFY2(test::waitUntil([&] { return qobject_cast<SettingsView*>(m_panel->view()) != nullptr; }, 20s),
                 qPrintable(view->message()));
        QVERIFY(account.signedIn());
    }

    // The recordings from the keyboard: the list opened from its row, a recording opened,
    // played and paused, its text copied, back with Escape; Copy in the list; Rename and
    // Delete through the "More actions" menu and their dialogs; a failed load loaded again
    // with the refresh button.
    void recordingsByKeyboard() {
        const std::string uid = m_cloud->createUser("lister@orvane.test", "lister-secret");
        addRecording(uid, "k1", "Letter to Bob", 3);
        addRecording(uid, "k2", "Minutes", 3);
        Account& account = newAccount("keyboard-recordings");
        test::await(account.signIn("lister@orvane.test", "lister-secret"));
        auto* settings = qobject_cast<SettingsView*>(openWindow(account)->view());
        QVERIFY(settings && keyboardOn(m_window.get()));
        test::await(settings->loaded());
        QVERIFY(tabTo(settings->row("recordings")));
        keys({"Return"});
        auto* list = shown<RecordingsPage>();
        QVERIFY(list);
        QVERIFY(test::waitUntil([&] { return list->state() == RecordingsPage::State::list; }, 15s));
        QCOMPARE(list->rows().size(), std::size_t(2));

        RecordingRow* first = list->rows().front();
        QVERIFY2(tabTo(first), qPrintable(focusName()));
        keys({"Return"});
        auto* page = shown<RecordingPage>();
        QVERIFY(page);
        QVERIFY(test::waitUntil([&] { return page->ready() == std::optional<bool>(true); }));
        QVERIFY2(tabTo(page->playButton()), qPrintable(focusName()));
        keys({"space"});
        QVERIFY(test::waitUntil([&] { return page->playing(); }, 5s));
        keys({"space"});
        QVERIFY(test::waitUntil([&] { return !page->playing(); }, 5s));
        QVERIFY(test::waitUntil([&] { return page->textState() == RecordingPage::TextState::shown; }));
        QVERIFY2(tabTo(page->copyTextButton()), qPrintable(focusName()));
        keys({"Return"});
        QVERIFY(test::waitUntil([&] { return page->copied(); }));
        QCOMPARE(QGuiApplication::clipboard()->text(), page->text());
        keys({"Escape"});
        QVERIFY(test::waitUntil([&] { return m_panel->navigator()->top() == list; }));
        QVERIFY2(focusIs(first), qPrintable(focusName()));

        QGuiApplication::clipboard()->clear();
        keys({"Tab"});
        QVERIFY2(focusIs(first->copyButton()), qPrintable(focusName()));
        keys({"space"});
        QVERIFY(test::waitUntil([&] { return first->copied(); }));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString("Its text, " + first->recording().name + "."));
        const std::string other = list->rows().back()->recording().name;

        // The menu: opened with Space, its entries gone through with the arrows, Enter picks.
        keys({"Tab"});
        QVERIFY2(focusIs(first->moreButton()), qPrintable(focusName()));
        keys({"space", "Down", "Return"});
        auto* rename = shown<RenameDialog>();
        QVERIFY(rename);
        QVERIFY(test::waitUntil([&] { return QApplication::activeWindow() == rename; }));
        QVERIFY(focusIs(rename->field()));
        type("Letter to Ann");  // over the selected name
        keys({"Return"});
        QVERIFY(test::waitUntil(
            [&] { return !list->rows().empty() && list->rows().front()->recording().name == "Letter to Ann"; }));

        RecordingRow* renamed = list->rows().front();
        QVERIFY2(tabTo(renamed->moreButton()), qPrintable(focusName()));
        keys({"space", "Down", "Down", "Return"});
        auto* remove = shown<DeleteDialog>();
        QVERIFY(remove);
        QVERIFY(test::waitUntil([&] { return QApplication::activeWindow() == remove; }));
        QVERIFY2(tabTo(remove->deleteButton(), 3), qPrintable(focusName()));
        keys({"Return"});
        QVERIFY(
            test::waitUntil([&] { return list->state() == RecordingsPage::State::list && list->rows().size() == 1; }));
        QCOMPARE(list->rows().front()->recording().name, other);

        // A load that fails, then the refresh button from the keyboard.
        m_cloud->fault({{"path", "/v1/projects/orvane-local/databases/(default)/documents/users/" + uid + ":runQuery"},
                        {"status", 503},
                        {"times", 1}});
        QVERIFY2(tabTo(list->refreshButton()), qPrintable(focusName()));
        keys({"Return"});
        QVERIFY(test::waitUntil([&] { return list->state() == RecordingsPage::State::unavailable; }));
        QVERIFY(focusIs(list->refreshButton()));
        keys({"space"});
        QVERIFY(test::waitUntil([&] { return list->state() == RecordingsPage::State::list; }));
        keys({"Escape"});
        QVERIFY(test::waitUntil([&] { return m_panel->navigator()->depth() == 0; }));
        QVERIFY2(focusIs(settings->row("recordings")), qPrintable(focusName()));
    }

    // The settings window of the real program at 200 % on the 1920 x 1080 screen: it fits the
    // screen with its frame (the title bar on it), and the lowest controls are reached with the
    // mouse wheel and clicked: the last option of a choice sheet, then "Log out".
    void windowAtTwoHundredPercent() {
        test::PillProcess files(m_desktop);  // only its data folder and environment: no pill
        files.setLocalUser({});
        files.writeConfig(R"({"environment": "local", "ui_language": "en"})");
        const QString config = files.dataFile("config.json");
        Account account(Environment::named("local"), files.dataFolder().toStdString());
        test::await(account.signIn(email, password));
        QProcessEnvironment env = files.environment();
        env.insert("QT_SCALE_FACTOR", "2");
        QProcess* program = m_desktop.launch(ORVANE_BINARY_DIR "/runner/orvane_desktop", {"--panel"}, env);
        const unsigned long window = m_desktop.waitForWindow("^orvane$", 15000);
        QVERIFY(window);
        const QString id = QString::number(window);
        const AppLocalizations& en = lookupAppLocalizations("en");
        const AppLocalizations& nl = lookupAppLocalizations("nl");
        QVERIFY(inProgram("find", en.logOut(), "push button"));

        // Where the window system put it, frame included.
        std::map<QString, int> shell;
        for (const QByteArray& line : m_desktop.run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n'))
            if (const int eq = line.indexOf('='); eq > 0) shell[QString(line.left(eq))] = line.mid(eq + 1).toInt();
        const QList<QByteArray> frame =
            m_desktop.run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}).split('=').value(1).split(',');
        QCOMPARE(frame.size(), 4);
        const int left = frame[0].trimmed().toInt(), right = frame[1].trimmed().toInt();
        const int top = frame[2].trimmed().toInt(), bottom = frame[3].trimmed().toInt();
        const QRect outer(shell["X"] - left, shell["Y"] - top, shell["WIDTH"] + left + right,
                          shell["HEIGHT"] + top + bottom);
        const QString seen = QString("the window with its frame at %1,%2 %3x%4")
                                 .arg(outer.x())
                                 .arg(outer.y())
                                 .arg(outer.width())
                                 .arg(outer.height());
        qInfo().noquote() << seen;
        QVERIFY2(QRect(0, 0, 1920, 1080).contains(outer), qPrintable(seen));
        QVERIFY2(shell["WIDTH"] >= 800 && shell["HEIGHT"] >= 800, qPrintable(seen));

        // The lowest option of the app language's sheet, clicked.
        QVERIFY(inProgram("press", en.settingsAppLanguage(), "push button"));
        QVERIFY(clickInProgram("Nederlands", "", 2));
        QVERIFY(inProgram("find", nl.settingsAppLanguage(), "push button"));
        QVERIFY(test::readFile(config).contains("\"nl\""));

        // "Log out", at the end of the list, reached with the wheel.
        m_desktop.run("xdotool", {"mousemove", QString::number(shell["X"] + shell["WIDTH"] / 2),
                                  QString::number(shell["Y"] + shell["HEIGHT"] / 2)});
        for (int i = 0; i < 6; ++i) m_desktop.run("xdotool", {"click", "--repeat", "10", "--delay", "10", "5"});
        QVERIFY(clickInProgram(nl.logOut(), "push button", 2));
        QVERIFY(inProgram("find", nl.signInHeading(), "label"));
        program->terminate();
        program->waitForFinished(5000);
    }

    // Renders every screen of the table in the window at its smallest (400 x 520), in every
    // language at 1x and 2x, when ORVANE_PANEL_SNAPSHOTS names a folder, to look at them; a
    // dialog is drawn where it stands over the window, so that what overflows it shows.
    void snapshots() {
        const QString out = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
        if (out.isEmpty()) QSKIP("set ORVANE_PANEL_SNAPSHOTS to a folder to render the screens at the smallest size");
        QDir().mkpath(out);
        m_windowSize = QSize(400, 520);
        for (const char* language : {"en", "de", "fr", "nl"}) {
            useLanguage(language);
            for (const QString& screen : screenNames()) {
                const Screen opened = open(screen);
                QVERIFY2(opened.root, qPrintable(screen));
                QApplication::processEvents();
                test::waitUntil([] { return false; }, 100ms);
                for (double ratio : {1.0, 2.0}) {
                    const QRect window(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
                    const QRect dialog = opened.root->isWindow() ? globalRect(opened.root) : QRect();
                    const QRect all = window.united(dialog);
                    QImage image(all.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::black);
                    m_window->render(&image, window.topLeft() - all.topLeft());
                    if (!dialog.isNull()) {
                        opened.root->render(&image, dialog.topLeft() - all.topLeft());
                        QPainter edge(&image);
                        edge.setPen(QColor(255, 0, 255));
                        edge.drawRect(QRect(dialog.topLeft() - all.topLeft(), dialog.size()).adjusted(0, 0, -1, -1));
                    }
                    image.save(QString("%1/smallest_%2_%3_%4x.png")
                                   .arg(out, QString(screen).replace(' ', '_'), language)
                                   .arg(ratio));
                    // A list that scrolls, also whole, as wide as it is in the window.
                    for (QScrollArea* area : opened.root->findChildren<QScrollArea*>()) {
                        if (!area->isVisible() || !area->widget() || area->widget()->height() <= area->height())
                            continue;
                        QWidget* list = area->widget();
                        QImage whole(list->size() * ratio, QImage::Format_ARGB32_Premultiplied);
                        whole.setDevicePixelRatio(ratio);
                        whole.fill(palette::windowGrey);
                        list->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
                        whole.save(QString("%1/smallest_%2_whole_%3_%4x.png")
                                       .arg(out, QString(screen).replace(' ', '_'), language)
                                       .arg(ratio));
                        break;
                    }
                }
                cleanup();
            }
        }
        useLanguage("en");
        m_windowSize = QSize(440, 760);
    }

    // A notice is a notification to assistive technology, named by its text, as it appears.
    void noticeIsANotification() {
        SettingsView* view = openSettings();
        m_cloud->fault({{"path", "/v1/projects/orvane-local/databases/(default)/documents/users/" + m_uid},
                        {"method", "GET"},
                        {"status", 503},
                        {"times", 1}});
        view->row("dictionaries")->click();
        Notice* notice = m_panel->navigator()->notice();
        QVERIFY(test::waitUntil([&] { return notice->isVisible(); }));
        Json nodes;
        try {
            nodes = tree(m_panel->navigator());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        const std::string text = orvane::tr().settingsDictionariesUnavailable().toStdString();
        QVERIFY2(std::any_of(nodes.begin(), nodes.end(),
                             [&](const Json& n) { return n["role"] == "notification" && n["name"] == text; }),
                 nodes.dump().c_str());
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w)) menu->close();
        m_window.reset();
        m_panel = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_accounts.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void everyScreen_data() {
        QTest::addColumn<QString>("screen");
        for (const QString& screen : screenNames()) QTest::newRow(qPrintable(screen)) << screen;
    }
    void everyScreen() {
        QFETCH(QString, screen);
        Screen opened;
        try {
            opened = open(screen);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QWidget* root = opened.root;
        QVERIFY2(root, "the screen did not open");
        // (A menu is a popup: it has the keyboard without being the active window.)
        const bool menu = qobject_cast<QMenu*>(root) != nullptr;
        QVERIFY(test::waitUntil([&] {
            return menu ? QApplication::activePopupWidget() == root : QApplication::activeWindow() == root->window();
        }));
        QApplication::processEvents();
        if (!root->isAncestorOf(QApplication::focusWidget()) && root != QApplication::focusWidget())
            root->setFocus(Qt::OtherFocusReason);

        // Menus move with the arrow keys; everything else with Tab.
        const std::vector<QWidget*> forward = tabStops(menu ? Qt::Key_Down : Qt::Key_Tab);
        QStringList problems;
        for (QWidget* stop : forward)
            if (stop != root && !root->isAncestorOf(stop))
                problems << "the focus left the screen for " + describe(stop);
        if (!menu) {
            // Reading order, from the stop nearest the top left.
            const auto first = std::min_element(forward.begin(), forward.end(), [](QWidget* a, QWidget* b) {
                const QRect ra = layoutRect(a), rb = layoutRect(b);
                return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
            });
            std::vector<QWidget*> reading(first, forward.end());
            reading.insert(reading.end(), forward.begin(), first);
            for (std::size_t i = 1; i < reading.size(); ++i)
                if (layoutRect(reading[i]).bottom() < layoutRect(reading[i - 1]).top())
                    problems << "Tab goes up from " + describe(reading[i - 1]) + " to " + describe(reading[i]);
            // Shift+Tab: the same stops the other way round.
            std::vector<QWidget*> backward = tabStops(Qt::Key_Backtab);
            std::reverse(backward.begin(), backward.end());
            const auto same = std::find(backward.begin(), backward.end(), forward.front());
            if (same != backward.end()) std::rotate(backward.begin(), same, backward.end());
            if (backward != forward) problems << "Shift+Tab does not go back the way Tab came";
        }

        Json nodes;
        try {
            nodes = tree(root);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        std::vector<std::pair<QRect, QWidget*>> reached;
        for (QWidget* stop : forward) reached.emplace_back(globalRect(stop), stop);
        for (const QPointer<QWidget>& other : opened.keysOnly)
            if (other) reached.emplace_back(globalRect(other), other);
        int controls = 0;
        for (const Json& node : nodes) {
            const QString role = QString::fromStdString(node["role"].get<std::string>());
            if (!controlRoles.contains(role)) continue;
            ++controls;
            if (QString::fromStdString(node["name"].get<std::string>()).trimmed().isEmpty())
                problems << "no name: " + describe(node);
            if (!has(node, "enabled")) continue;
            const bool isReached =
                std::any_of(reached.begin(), reached.end(), [&](const auto& r) { return r.first == box(node); });
            if (!isReached) problems << "not reached by the keyboard: " + describe(node);
        }
        for (QWidget* stop : forward) {
            const bool read = std::any_of(nodes.begin(), nodes.end(), [&](const Json& node) {
                return box(node) == globalRect(stop) && !node["name"].get<std::string>().empty() &&
                       !meaninglessRoles.contains(QString::fromStdString(node["role"].get<std::string>())) &&
                       has(node, "focusable");
            });
            if (!read) problems << "a stop assistive technology cannot name: " + describe(stop);
        }
        qInfo().noquote() << QString("%1: %2 elements, %3 controls, %4 stops")
                                 .arg(screen)
                                 .arg(nodes.size())
                                 .arg(controls)
                                 .arg(forward.size());
        QVERIFY2(controls > 0, "no control seen");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        // A real Escape leaves a page and closes a sheet or a dialog.
        if (qobject_cast<Page*>(root) || qobject_cast<ChoiceSheet*>(root) || qobject_cast<QDialog*>(root)) {
            QPointer<QWidget> alive(root);
            keys({"Escape"});
            QVERIFY2(test::waitUntil([&] { return !alive || !alive->isVisible(); }, 5s), "Escape did not close it");
        }
    }
};

ORVANE_DESKTOP_TEST_MAIN(TestPanelAccessibility)
#include "tst_panel_accessibility.moc"
