#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvane {

class Account;
class Navigator;
struct Platform;

// The content of the settings window. It shows one root view, chosen again whenever the
// account signs in or out: the sign-in view while the account has no session; otherwise
// the correction view when a word to correct was given, else the settings view. The views
// and the pages above them sit in a column at most 720 pixels wide, centred on light grey.
class Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 720;

    // Builds the correction view for the account and the word.
    using CorrectionFactory = std::function<QWidget*(Account&, const QString& word)>;

    Panel(Account& account, std::optional<QString> wordToCorrect, Platform& platform, CorrectionFactory correction,
          QWidget* parent = nullptr);

    Navigator* navigator() const { return m_navigator; }
    // The root view shown now.
    QWidget* view() const;

    // Chooses the root view again from the account's state; every page above it closes.
    void rebuild();

private:
    Account& m_account;
    std::optional<QString> m_wordToCorrect;
    Platform& m_platform;
    CorrectionFactory m_correction;
    Navigator* m_navigator;
};

}  // namespace orvane
