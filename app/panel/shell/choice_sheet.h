#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "core/future.h"

class QScrollArea;

namespace orvane {

// The sheet that rises from the bottom of the window to pick one value from a list: the
// options, the current one ticked, and "Cancel". It removes itself once a choice is made;
// its result is the chosen key, or none when the user cancels (Cancel, Escape, or a click
// beside the sheet). It keeps the keyboard while it is open: Tab goes round its options and
// Cancel.
class ChoiceSheet : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString key;
        QString label;
    };

    ChoiceSheet(std::vector<Option> options, const QString& current, QWidget* parent);
    ~ChoiceSheet() override;

    Future<std::optional<QString>> result() const { return m_promise.future(); }
    // The sheet's option buttons, in order (for keyboard and tests).
    const std::vector<QWidget*>& optionButtons() const { return m_buttons; }

    void choose(std::optional<QString> key);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* m_panel;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_cancel = nullptr;
    std::vector<QWidget*> m_buttons;
    Promise<std::optional<QString>> m_promise;
};

}  // namespace orvane
