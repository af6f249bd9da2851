#pragma once

#include <QLabel>

namespace orvane {

// An explanatory paragraph below a card: grey, small, wrapped.
class Footer : public QLabel {
    Q_OBJECT
public:
    explicit Footer(const QString& text, QWidget* parent = nullptr);
};

}  // namespace orvane
