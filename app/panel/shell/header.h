#pragma once

#include <QLabel>

namespace orvane {

// A section heading above a card: its text in upper case, grey, small.
class Header : public QLabel {
    Q_OBJECT
public:
    explicit Header(const QString& text, QWidget* parent = nullptr);
};

}  // namespace orvane
