// A small Qt window that integration tests type into and probe: a text area, a line edit,
// a read-only line edit and a button. It writes the text of the text area (or of the line
// edit when that has the focus) to the file given after --out at every change, creates
// <out>.submitted when Return is pressed in the line edit (what submits a form), and gives
// the focus to the widget named after --focus. With --discard-keys its text fields drop every
// key they are sent (typed text, Ctrl+V), as an application that ignores synthetic input.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    // --app-name sets the window class (WM_CLASS), read when the first window is created.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--app-name") QCoreApplication::setApplicationName(QString::fromUtf8(argv[i + 1]));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const QString& name) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString out = option("--out");

    QWidget window;
    window.setWindowTitle(option("--title").isEmpty() ? QStringLiteral("orvane-target") : option("--title"));
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPlainTextEdit;
    auto* line = new QLineEdit;
    auto* readOnly = new QLineEdit("fixed");
    readOnly->setReadOnly(true);
    auto* button = new QPushButton("Press");
    layout->addWidget(plain);
    layout->addWidget(line);
    layout->addWidget(readOnly);
    layout->addWidget(button);

    const auto save = [&](const QString& file, const QString& text) {
        if (out.isEmpty()) return;
        QSaveFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(text.toUtf8());
            f.commit();
        }
    };
    const QString focus = option("--focus");
    if (focus == "line") {
        QObject::connect(line, &QLineEdit::textChanged, [&](const QString& text) { save(out, text); });
        QObject::connect(line, &QLineEdit::returnPressed, [&] { save(out + ".submitted", {}); });
    } else {
        QObject::connect(plain, &QPlainTextEdit::textChanged, [&] { save(out, plain->toPlainText()); });
    }
    // Eats the keys before the widgets see them.
    struct KeyDrop : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            const QEvent::Type t = e->type();
            return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride ||
                   t == QEvent::InputMethod;
        }
    } drop;
    if (args.contains("--discard-keys"))
        for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(line)}) w->installEventFilter(&drop);
    window.resize(500, 400);
    window.show();
    QWidget* target = focus == "line"       ? static_cast<QWidget*>(line)
                      : focus == "readonly" ? static_cast<QWidget*>(readOnly)
                      : focus == "button"   ? static_cast<QWidget*>(button)
                                            : static_cast<QWidget*>(plain);
    window.activateWindow();
    target->setFocus();
    return app.exec();
}
