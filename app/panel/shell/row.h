#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/icons.h"

namespace orvane {

// One tappable line of a settings list: a white icon on a coloured tile, the title, the
// current value (grey, right-aligned, cut with an ellipsis) and, when the row has an
// action, a chevron (it opens a page) or up/down arrows (it opens a choice). A row
// without an action is inert.
//
// A title too wide for its share of the row takes a second line (the row grows) before it
// is cut, and so does a title beside which the value would be cut, where the two lines then
// hold it whole; a value marked so keeps its end when it must be cut (a shortcut keeps its key).
// Assistive technology reads the row as its title and value, then its role.
class Row : public QAbstractButton {
    Q_OBJECT
public:
    struct Content {
        Icons::Icon icon = Icons::Icon::check;
        QColor tile;
        QString title;
        std::optional<QString> value;
        std::function<void()> action;
        bool opensPage = true;
        bool keepValueEnd = false;
    };

    explicit Row(Content content, QWidget* parent = nullptr);

    void setValue(std::optional<QString> value);
    const Content& content() const { return m_content; }

    // The widest the title may be in a row `width` wide.
    static int titleWidthLimit(int width, const std::optional<QString>& value, bool hasAction);

    // Where the parts are drawn in a row of this size; for the painting and the tests.
    struct Geometry {
        QRectF tile, title, value, trailing;
        QStringList titleLines;  // one, or two when the title wraps
    };
    Geometry geometry(const QSize& size) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _describe();
    QStringList _titleLines(int width) const;

    Content m_content;
};

}  // namespace orvane
