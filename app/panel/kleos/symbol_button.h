#pragma once

#include <QAbstractButton>

class QPainter;

namespace orvane {

// A small round button of a list: a red disc with a white bar that removes a line, or a
// green disc with a white cross that adds one. Its text is not shown; it is the accessible
// name and the tooltip.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Symbol {
        remove,
        add
    };
    static constexpr int size = 22;

    SymbolButton(Symbol symbol, const QString& label, QWidget* parent = nullptr);

    Symbol symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    // Draws the disc of `symbol` in `box` (also where it only marks a line that is the button).
    static void paintSymbol(QPainter& p, const QRectF& box, Symbol symbol, bool down);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Symbol m_symbol;
};

}  // namespace orvane
