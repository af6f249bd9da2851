#pragma once

// A private headless desktop (X server, buses, accessibility, sound with a virtual
// microphone, keyring, window manager) started by scripts/desktop for integration tests.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace orvane::test {

class HeadlessDesktop {
public:
    // Starts the stack; throws std::runtime_error when it cannot.
    HeadlessDesktop();
    // Ends every process started here and by the stack.
    ~HeadlessDesktop();

    // The variables that point a program at this desktop.
    const QProcessEnvironment& environment() const { return m_env; }
    // Points this process at it (before the QApplication exists).
    void applyToThisProcess() const;
    QString stateDir() const { return m_dir.path(); }

    // Starts a program on the desktop; it is ended with the desktop at the latest.
    QProcess* launch(const QString& program, const QStringList& args, const QProcessEnvironment& extra = {});
    // Runs a program to its end (up to 20 s) and returns its standard output.
    QByteArray run(const QString& program, const QStringList& args);
    // Waits until a visible window whose name matches `pattern` exists; returns its id or 0.
    unsigned long waitForWindow(const QString& pattern, int timeoutMs = 10000);
    // Gives the window the input focus and waits until it has it.
    bool focusWindow(unsigned long window);
    // Acts on the application `app` through its accessibility tree, as assistive technology
    // would (tests/support/atspi.py: "focus", "press", "find" or "where" the element named
    // `name` of the role `role`), while this process goes on answering the bus. What it
    // prints (the extents, for "where") goes to `output`.
    bool accessible(const QString& app, const QString& command, const QString& name, const QString& role,
                    QByteArray* output = nullptr);

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_children;
};

}  // namespace orvane::test

// A QtTest main for tests that need the desktop: it starts before the application exists.
#define ORVANE_DESKTOP_TEST_MAIN(TestObject)   \
    int main(int argc, char** argv) {          \
        orvane::test::HeadlessDesktop desktop; \
        desktop.applyToThisProcess();          \
        QApplication app(argc, argv);          \
        TestObject tc(desktop);                \
        return QTest::qExec(&tc, argc, argv);  \
    }
