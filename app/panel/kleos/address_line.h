#pragma once

#include <QString>
#include <QWidget>

namespace orvane {

class SymbolButton;

// One confirmation address of the Kleos page: the address on one line, cut with an ellipsis
// when it does not fit, and a red button that asks for its removal.
class AddressLine : public QWidget {
    Q_OBJECT
public:
    explicit AddressLine(const QString& address, QWidget* parent = nullptr);

    const QString& address() const { return m_address; }
    SymbolButton* removeButton() const { return m_remove; }
    // The address as it is drawn in the current width.
    QString shownText() const;

signals:
    void removeRequested(const QString& address);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect _textArea() const;

    QString m_address;
    SymbolButton* m_remove;
};

}  // namespace orvane
