#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace orvane {

// A screen pushed above the root view: a header bar (a back button named after the screen
// below, the title in bold, the page's own action buttons at the right) over its body.
// Closing it hands a result, or none, to whoever pushed it.
class Page : public QWidget {
    Q_OBJECT
public:
    Page(const QString& title, const QString& backLabel, QWidget* parent = nullptr);

    // The width kept for the back button: 9.5 logical pixels per character of its label
    // plus 56, so that the label fits in every language.
    static int backAreaWidth(const QString& backLabel);

    // Where the page's content goes.
    QVBoxLayout* body() const { return m_body; }
    // Names the page and the screen below again, as after a change of language.
    void setTitles(const QString& title, const QString& backLabel);
    // Adds a button at the right end of the header bar.
    void addAction(QWidget* button);
    // Closes the page with `result` (none: closed without one, as by the back button).
    void finish(std::optional<QVariant> result = std::nullopt);

    QWidget* backButton() const;

protected:
    // Escape closes the page as its back button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class Navigator;
    void _balance();

    std::function<void(std::optional<QVariant>)> m_onFinish;
    QAbstractButton* m_back;
    QLabel* m_title;
    QWidget* m_actionArea;
    QHBoxLayout* m_actions;
    QHBoxLayout* m_barLayout;
    QSpacerItem* m_balance;
    QVBoxLayout* m_body;
};

}  // namespace orvane
