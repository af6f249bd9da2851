/*
 * Drives real applications as places to type into, so that a test can insert text and read back
 * what arrived. start() prepares a fresh folder and settings for the application named by m_name,
 * launches it and gives its window the focus. takesKeys() then tries short texts until one comes
 * back whole, after which a test calls clear(), types, and calls read(). Editors and browsers are
 * read through a copied selection, terminals and the qt target through a file named text in the
 * folder. m_pid, m_window and m_readFrom carry the state between these calls.
 */
#include "support/typing_targets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

#include "core/async.h"
#include "input/text_inserter.h"
#include "platform/key_sender.h"
#include "platform/x11/x11_display.h"
#include "support/desktop.h"
#include "support/test_support.h"

// Xlib after Qt, whose names its macros (Bool, Status) would replace.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace orvane::test {

namespace {

// The page the browsers show. Function keys move the focus, so that a test reaches each field
// without a pointer; the title tells whether the form was submitted.
const char* page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>typing-page</title></head><body>
<form id="form" action="about:blank" onsubmit="document.title = 'typing-page submitted'; return false;">
<input id="line" type="text" size="60" aria-label="line"></form>
<textarea id="area" rows="12" cols="80" aria-label="area" autofocus></textarea>
<textarea id="view" rows="2" cols="80" aria-label="view" readonly>Nothing to change here.</textarea>
<button id="button" type="button">Press</button>
<script>
const keys = {F2: "line", F4: "area", F8: "view", F9: "button"};
document.addEventListener("keydown", (e) => {
  if (keys[e.key]) { document.getElementById(keys[e.key]).focus(); e.preventDefault(); }
});
window.addEventListener("load", () => document.getElementById("area").focus());
</script></body></html>
)";

// Writer as a plain text area: no tip of the day, no recovery, and nothing that rewrites
// what is typed (AutoCorrect, word completion, formatting while typing).
QByteArray writerSettings() {
    // Every entry is written with the value false, so only boolean settings that are to be off
    // belong in this list.
    struct Item {
        const char* path;
        const char* name;
    };
    const Item items[] = {
        {"/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay"},
        {"/org.openoffice.Office.Common/Misc", "FirstRun"},
        {"/org.openoffice.Office.Common/Misc", "UseLocking"},
        {"/org.openoffice.Office.Recovery/AutoSave", "Enabled"},
        {"/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled"},
        {"/org.openoffice.Office.Writer/AutoFunction/Format/ByInput", "Enable"},
        {"/org.openoffice.Office.Writer/AutoFunction/Completion", "Enable"},
        {"/org.openoffice.Office.Common/AutoCorrect", "UseReplacementTable"},
        {"/org.openoffice.Office.Common/AutoCorrect", "TwoCapitalsAtStart"},
        {"/org.openoffice.Office.Common/AutoCorrect", "CapitalAtStartSentence"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ChangeUnderlineWeight"},
        {"/org.openoffice.Office.Common/AutoCorrect", "SetInetAttribute"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ChangeOrdinalNumber"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ChangeDash"},
        {"/org.openoffice.Office.Common/AutoCorrect", "AddNonBreakingSpace"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ChangeAngleQuotes"},
        {"/org.openoffice.Office.Common/AutoCorrect", "RemoveDoubleSpaces"},
        {"/org.openoffice.Office.Common/AutoCorrect", "CorrectAccidentalCapsLock"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ReplaceSingleQuote"},
        {"/org.openoffice.Office.Common/AutoCorrect", "ReplaceDoubleQuote"},
    };
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    // The operation fuse sets the property whether or not the profile already holds it.
    for (const Item& i : items)
        xml += QByteArray("<item oor:path=\"") + i.path + "\"><prop oor:name=\"" + i.name +
               "\" oor:op=\"fuse\"><value>false</value></prop></item>\n";
    return xml + "</oor:items>\n";
}

// Firefox without its first-run pages, update checks and telemetry prompts.
const char* firefoxSettings = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.translations.automaticallyPopup", false);
)";

// A write that stores fewer bytes than given counts as failed too.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Maps a target's name to its executable, either a bare name or a full path. Both chromium targets
// share one program and differ in their arguments. A name without a case here is itself the
// executable, as with xterm.
QString program(const QString& name) {
    if (name.startsWith("chromium")) return "chromium";
    if (name == "firefox") return "firefox-esr";
    if (name == "writer") return "soffice";
#ifdef ORVANE_QT_TARGET
    if (name == "qt") return ORVANE_QT_TARGET;
#endif
    return name;
}

// Presses the keys in the order given and releases them in reverse, so a modifier put first is
// held around the rest: {control, A} gives control down, A down, A up, control up.
std::vector<KeyEvent> keyPress(std::vector<std::uint16_t> keys) {
    std::vector<KeyEvent> events;
    for (auto k : keys) events.push_back({KeyEvent::keyDown, 0, k});
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) events.push_back({KeyEvent::keyUp, 0, *it});
    return events;
}

}  // namespace

// The folder carries the target's name, so targets of different names on one desktop keep separate
// profiles and text files.
TypingTarget::TypingTarget(HeadlessDesktop& desktop, const QString& name)
    : m_desktop(desktop), m_name(name), m_dir(desktop.stateDir() + "/target-" + name) {}

TypingTarget::~TypingTarget() { stop(); }

QStringList TypingTarget::names() {
    return {"chromium", "chromium-accessible", "firefox", "writer", "mousepad", "qt", "xterm", "lxterminal"};
}

// A full path is checked as a file, a bare name is looked up on the PATH. The optional missing is
// written just when the program is not found.
bool TypingTarget::installed(QString* missing) const {
    const QString p = program(m_name);
    const bool found = p.startsWith('/') ? QFile::exists(p) : !QStandardPaths::findExecutable(p).isEmpty();
    if (!found && missing) *missing = p;
    return found;
}

bool TypingTarget::start() {
    // The previous instance has to end before its folder is removed, or it could go on writing
    // into it.
    stop();
    QDir(m_dir).removeRecursively();
    QDir().mkpath(m_dir);
    QStringList args;
    QProcessEnvironment env;
    QString title;
    if (isBrowser()) {
        writeFile(m_dir + "/page.html", page);
        const QString url = "file://" + m_dir + "/page.html";
        // Anchored at the start alone, so it still matches once the script has changed the title
        // to "typing-page submitted".
        title = "^typing-page";
        if (m_name == "firefox") {
            QDir().mkpath(m_dir + "/profile");
            // Firefox reads user.js when it starts, so the file must be in the profile before the
            // launch.
            writeFile(m_dir + "/profile/user.js", firefoxSettings);
            args = {"--profile", m_dir + "/profile", "--no-remote", "--new-instance", url};
            // The content sandbox needs namespaces that containers often refuse.
            env.insert("MOZ_DISABLE_CONTENT_SANDBOX", "1");
        } else {
            // As root the sandbox cannot start; --test-type hides the bar that says so.
            args = {"--user-data-dir=" + m_dir + "/profile", "--no-first-run", "--no-default-browser-check",
                    "--no-sandbox", "--test-type", "--disable-gpu",
                    // On a starved machine the GPU process starts too late or its watchdog
                    // takes it for hung, and after a few such starts Chromium ends itself.
                    "--in-process-gpu", "--disable-gpu-watchdog", "--password-store=basic",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--disable-features=Translate,MediaRouter", "--log-level=3", "--app=" + url};
            if (m_name == "chromium-accessible") args << "--force-renderer-accessibility";
        }
    } else if (m_name == "writer") {
        QDir().mkpath(m_dir + "/profile/user");
        // The profile folder given as UserInstallation keeps its settings under user, in this
        // file.
        writeFile(m_dir + "/profile/user/registrymodifications.xcu", writerSettings());
        args = {"-env:UserInstallation=file://" + m_dir + "/profile", "--writer", "--norestore", "--nologo",
                "--nolockcheck"};
        // The GTK 3 face, which desktops install with it.
        env.insert("SAL_USE_VCLPLUGIN", "gtk3");
        title = "LibreOffice Writer$";
    } else if (m_name == "mousepad") {
        // A restore dialog would take the focus.
        QDir(m_desktop.environment().value("XDG_DATA_HOME") + "/Mousepad").removeRecursively();
        args = {"--disable-server"};
        title = "Mousepad$";
    } else if (m_name == "qt") {
        // The program is told to write its text to this file, which read() takes instead of using
        // the clipboard.
        args = {"--out", m_dir + "/text", "--title", "qt-typing-target", "--focus", "plain"};
        title = "^qt-typing-target$";
    } else if (m_name == "xterm") {
        // Each key reaches the file at once (no line editing), Return as a line feed.
        writeFile(m_dir + "/text", {});
        args = {"-u8",
                "-fa",
                "DejaVu Sans Mono",
                "-title",
                "xterm-typing-target",
                "-e",
                "sh",
                "-c",
                "stty -icanon -echo; cat >> '" + m_dir + "/text'"};
        title = "^xterm-typing-target$";
    } else if (m_name == "lxterminal") {
        // The file exists before the shell appends to it, so clear() and read() find it even when
        // no key has arrived yet.
        writeFile(m_dir + "/text", {});
        args = {"--title=lxterminal-typing-target",
                "--command=sh -c \"stty -icanon -echo; cat >> '" + m_dir + "/text'\""};
        title = "^lxterminal-typing-target$";
    }
    QProcess* p = m_desktop.launch(program(m_name), args, env);
    m_pid = p->processId();
    m_title = title;
    m_window = m_desktop.waitForWindow(title, 90000);
    if (!m_window) return false;
    // Browsers and Writer map their window before the document can take keys.
    if (m_name != "qt" && !isTerminal()) QThread::msleep(1500);
    // If the focus cannot be set, the window may have been replaced since it was found, so it is
    // looked up by title once more.
    if (m_desktop.focusWindow(m_window)) return true;
    m_window = m_desktop.waitForWindow(title, 30000);
    return m_window && m_desktop.focusWindow(m_window);
}

// The processes started by `pid`, and theirs (LibreOffice's launcher leaves its office running).
static QList<qint64> descendants(qint64 pid) {
    // Searches /proc for processes whose parent is pid and goes down through each of them. A
    // process that ends between the listing and the opening of its stat file is skipped. Deeper
    // processes come before their parents in the result.
    QList<qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // split begins after the last one. From "12 (a b) S 7 ..." it leaves "S", "7" and so on,
        // which makes the parent the field at index 1.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid) found << descendants(child) << child;
    }
    return found;
}

void TypingTarget::stop() {
    if (!m_pid) return;
    // The list is taken before any signal is sent, because children of a process that has ended
    // get another parent and could no longer be found from m_pid.
    const QList<qint64> all = descendants(m_pid) << m_pid;
    for (qint64 pid : all) QProcess::execute("kill", {"-TERM", QString::number(pid)});
    waitUntil(
        [&] {
            // A process that has ended but was not yet reaped still has its /proc folder, but its
            // exe link no longer resolves, so it counts as gone. After 10 s the wait ends whether
            // or not all are gone.
            for (qint64 pid : all)
                if (QFile::exists(QString("/proc/%1/exe").arg(pid))) return false;
            return true;
        },
        std::chrono::seconds(10));
    m_pid = 0;
    m_window = 0;
}

// Afterwards read() gives just what arrives from here on: editors and browsers are emptied, while
// for a terminal the start of reading moves to the end of the file. False means that the window
// could not be given the focus.
bool TypingTarget::clear(KeySender& keys) {
    // A browser may replace its first window while it settles in: find it again.
    if (!m_desktop.focusWindow(m_window)) {
        m_window = m_desktop.waitForWindow(m_title, 30000);
        if (!m_window || !m_desktop.focusWindow(m_window)) return false;
    }
    if (isBrowser()) focusField(keys, "area");
    if (isTerminal()) {
        // What the previous text still sends arrives first: the file must rest for a moment.
        const QString file = m_dir + "/text";
        qint64 size = QFileInfo(file).size();
        // Six unchanged samples in a row, 50 ms apart, make the 300 ms of rest, and any change in
        // size starts the count again. After 10 s of waiting the current size is taken as it is.
        for (int rested = 0, waited = 0; rested < 300 && waited < 10000; waited += 50) {
            QThread::msleep(50);
            const qint64 now = QFileInfo(file).size();
            rested = now == size ? rested + 50 : 0;
            size = now;
        }
        m_readFrom = size;
        return true;
    }
    // Select all, then Backspace. The pause that follows gives the application time to handle
    // both.
    keys.send(keyPress({vk::control, vk::keyA}));
    keys.send(keyPress({vk::back}));
    QThread::msleep(100);
    return true;
}

// Returns the text with line ends as plain line feeds. In the editors and browsers it selects
// everything in the focused field and leaves it selected, so text typed straight afterwards
// replaces what was there.
QString TypingTarget::read(KeySender& keys, TextInserter& inserter) {
    QString text;
    if (isTerminal()) {
        QFile f(m_dir + "/text");
        if (!f.open(QIODevice::ReadOnly)) return {};
        f.seek(m_readFrom);
        text = QString::fromUtf8(f.readAll());
    } else if (m_name == "qt") {
        text = readFile(m_dir + "/text");
    } else {
        keys.send(keyPress({vk::control, vk::keyA}));
        text = await(inserter.copySelection());
    }
    text.replace("\r\n", "\n");
    // One line feed at the end is dropped for these two, so "ok" followed by a line feed compares
    // equal to "ok". Further ones stay, as they may belong to the text.
    if (m_name == "writer" || m_name == "mousepad") {
        if (text.endsWith('\n')) text.chop(1);
    }
    return text;
}

// Shows by trial that typed text arrives, since a focused window may not yet handle keys. Each
// round clears first, so remains of an earlier try do not add up, and the last clear leaves the
// target empty for the test. The 60 s are checked between rounds, so the call can take longer.
bool TypingTarget::takesKeys(KeySender& keys, TextInserter& inserter) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (!clear(keys)) return false;
        inserter.type("ok");
        if (waitUntil([&] { return read(keys, inserter) == "ok"; }, std::chrono::seconds(3))) return clear(keys);
    }
    return false;
}

void TypingTarget::focusField(KeySender& keys, const QString& field) {
    // F2, F4, F8 and F9, as the page's script has them.
    const int f = field == "line" ? 2 : field == "area" ? 4 : field == "view" ? 8 : 9;
    // The codes of the function keys follow one another, so F4 is f1 + 4 - 1. The pause lets the
    // page's script move the focus before the next keys.
    keys.send(keyPress({std::uint16_t(vk::f1 + f - 1)}));
    QThread::msleep(200);
}

// The keys the X server holds down, by name, and the window owning the clipboard.
static QString serverState() {
    // Opens a connection of its own for the report and returns early when there is no display.
    const auto display = X11Display::tryOpen();
    if (!display) return "no display";
    Display* d = display->get();
    char keys[32];
    XQueryKeymap(d, keys);
    QStringList down;
    // The key map holds one bit per key code, and X key codes start at 8. Code 38, for example, is
    // bit 6 of byte 4.
    for (int code = 8; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8))) {
            // Group 0 and level 0 give the symbol of the key without modifiers. A code without a
            // symbol has no name, hence the fallback text.
            const char* name = XKeysymToString(XkbKeycodeToKeysym(d, KeyCode(code), 0, 0));
            down << QString("%1 (%2)").arg(name ? name : "no symbol").arg(code);
        }
    // Window 0 in the report means that nobody owns the clipboard.
    const Window owner = XGetSelectionOwner(d, display->atom("CLIPBOARD"));
    return QString("keys down: %1; the clipboard owned by window %2")
        .arg(down.isEmpty() ? QString("none") : down.join(", "))
        .arg(owner);
}

// Describes where the keys are going, for the message of a failed test: the focused window beside
// the expected one, then the state of the X server, then the application's own view.
QString TypingTarget::focusReport() {
    const QString focus = m_desktop.run("xdotool", {"getwindowfocus"}).trimmed();
    const QString name = m_desktop.run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed();
    QString report = QString("the focus on window %1 \"%2\", the target's is %3; %4")
                         .arg(focus, name)
                         .arg(m_window)
                         .arg(serverState());
    // What the application itself says has the focus inside it, and what that holds.
    if (m_pid && !isTerminal()) {
        QStringList args{ORVANE_SOURCE_DIR "/tests/support/atspi.py", "--describe"};
        // The window may belong to a child of the launched process, so the script gets the ids of
        // the whole tree.
        const QList<qint64> all = descendants(m_pid) << m_pid;
        for (qint64 pid : all) args << QString::number(pid);
        report += "\n" + m_desktop.run("/usr/bin/python3", args).trimmed();
    }
    return report;
}

// Freezes the browser's page processes, or lets them go on, while its main process keeps running.
// It expects a started browser. Held pages have to be released before stop(), since a stopped
// process acts on SIGTERM only once it continues.
void TypingTarget::holdPages(bool held) {
    for (const qint64 pid : descendants(m_pid)) {
        QFile cmdline(QString("/proc/%1/cmdline").arg(pid));
        // The renderers are told apart from the browser's other processes by this argument on
        // their command line.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=renderer"))
            ::kill(pid_t(pid), held ? SIGSTOP : SIGCONT);
    }
}

bool TypingTarget::submitted() {
    // Works through the title, which the page's script changes on submit and the browser shows as
    // its window name.
    return m_desktop.run("xdotool", {"getwindowname", QString::number(m_window)}).contains("submitted");
}

}  // namespace orvane::test
