#pragma once

#include <QLabel>

namespace orvane {

// A text with links that the keyboard reaches: Tab goes straight to its first link (Shift+Tab
// to its last), then from link to link, and Enter follows the one marked.
class LinkText : public QLabel {
    Q_OBJECT
public:
    explicit LinkText(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace orvane
