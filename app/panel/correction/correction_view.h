#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/future.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class Account;
class Row;

// The correction window's content: the user types the right spelling of the word the
// dictation got wrong and picks the dictionary's language; the word is added to that
// lexicon, handed back to the pill in correction.json, and the process ends. Cancel or
// Escape ends it without writing anything.
class CorrectionView : public QWidget {
    Q_OBJECT
public:
    CorrectionView(Account& account, QString word, QWidget* parent = nullptr);
    ~CorrectionView() override;

    // What ends the process (exit code 0); by default QCoreApplication::exit.
    std::function<void()> onEnd;

    // The language the dictionary starts at: the one configured dictation language when it
    // is offered, otherwise French.
    static QString initialLanguage(const std::vector<std::string>& configuredCodes);

    Future<void> save();
    const QString& language() const { return m_language; }
    QString error() const;
    bool saving() const { return m_saving; }
    QLineEdit* spellingField() const { return m_spelling; }
    QPushButton* correctButton() const { return m_correct; }
    Row* dictionaryRow() const { return m_dictionary; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _end();
    Future<void> _chooseLanguage();
    // Adds the word to the lexicon, then writes correction.json.
    Future<void> _addAndHandOver(QString spelling, std::string language);

    Account& m_account;
    QString m_word;
    QString m_language;
    QLineEdit* m_spelling;
    Row* m_dictionary;
    QLabel* m_error;
    QPushButton* m_correct;
    bool m_saving = false;
    Lifetime m_lifetime;  // last: dies first
};

}  // namespace orvane
