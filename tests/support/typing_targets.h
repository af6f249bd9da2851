#pragma once

// The applications that dictated text goes into in the typing matrix and its benchmark,
// started on the headless desktop with throwaway profiles in its state folder, each with a
// text area focused: Chromium (with and without its accessibility tree), Firefox ESR,
// LibreOffice Writer, the GTK editor mousepad, the Qt target, xterm and lxterminal (a VTE
// terminal).

#include <QString>
#include <QStringList>

namespace orvane {
class KeySender;
class TextInserter;
}  // namespace orvane

namespace orvane::test {

class HeadlessDesktop;

class TypingTarget {
public:
    // One of names().
    TypingTarget(HeadlessDesktop& desktop, const QString& name);
    ~TypingTarget();
    TypingTarget(const TypingTarget&) = delete;
    TypingTarget& operator=(const TypingTarget&) = delete;

    static QStringList names();

    const QString& name() const { return m_name; }
    // Whether its program is installed; the missing one is named in `missing`.
    bool installed(QString* missing = nullptr) const;
    // Whether a paste goes through the clipboard there (xterm has no key that pastes the
    // clipboard: the inserter types instead).
    bool pastes() const { return m_name != "xterm"; }
    // A browser page with a form around a one-line field, a read-only text area and a button.
    bool isBrowser() const { return m_name.startsWith("chromium") || m_name == "firefox"; }
    // The text goes to a file through a program running in the terminal.
    bool isTerminal() const { return m_name == "xterm" || m_name == "lxterminal"; }

    // Launches it and waits until its text area can take keys. False when it did not come up.
    bool start();
    // Ends it (every process it started).
    void stop();
    bool running() const { return m_window != 0; }
    unsigned long window() const { return m_window; }

    // Gives it the focus with its text area focused and empty.
    bool clear(KeySender& keys);
    // The whole text of the text area, line breaks as LF, without the one line break a
    // document may add at its end; "" when it cannot be read.
    QString read(KeySender& keys, TextInserter& inserter);
    // Whether the target takes keys yet: a probe typed until it reads back (a window mapped is
    // not yet a document that takes them), then cleared. False after a minute.
    bool takesKeys(KeySender& keys, TextInserter& inserter);

    // In a browser page: moves the focus to "line" (one-line field in a form), "area",
    // "view" (read-only text area) or "button".
    void focusField(KeySender& keys, const QString& field);
    // In a browser page: whether its form was submitted.
    bool submitted();
    // Which window has the keyboard focus, named, and whether it is this target's.
    QString focusReport();
    // Chromium: stops its page processes, as a page busy with a script or a loaded machine
    // holds them, or lets them go on.
    void holdPages(bool held);

private:
    HeadlessDesktop& m_desktop;
    QString m_name;
    QString m_dir;    // its profile and files
    QString m_title;  // pattern of its window's name
    qint64 m_pid = 0;
    unsigned long m_window = 0;
    qint64 m_readFrom = 0;  // terminals: where the current text starts in its output file
};

}  // namespace orvane::test
