#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Account;

// The correction window: the user types the right spelling of the word the dictation got
// wrong; it is added to the lexicon of the chosen language, handed back to the pill in
// correction.json, and the process ends. Cancel or Escape ends it without writing anything.
class CorrectionWindow : public QWidget {
    Q_OBJECT
public:
    CorrectionWindow(Account& account, QString word, QWidget* parent = nullptr);

    // What ends the process (exit code 0); by default QCoreApplication::exit.
    std::function<void()> onEnd;

    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void end();

    Account& m_account;
    QString m_word;
    QString m_language;
    QLineEdit* m_spelling;
    QLabel* m_error;
    QPushButton* m_correct;
    bool m_saving = false;
};

}  // namespace orvane
