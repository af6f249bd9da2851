#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

#include "ui/icons.h"

namespace orvane {

// One tappable line of a settings list: a white icon on a coloured tile, the title, the
// current value (grey, right-aligned, cut with an ellipsis) and, when the row has an
// action, a chevron (it opens a page) or up/down arrows (it opens a choice). A row
// without an action is inert.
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
    };

    explicit Row(Content content, QWidget* parent = nullptr);

    void setValue(std::optional<QString> value);
    const Content& content() const { return m_content; }

    // The widest the title may be in a row `width` wide.
    static int titleWidthLimit(int width, const std::optional<QString>& value, bool hasAction);

    // Where the parts are drawn in a row of this size; for the painting and the tests.
    struct Geometry {
        QRectF tile, title, value, trailing;
    };
    Geometry geometry(const QSize& size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Content m_content;
};

}  // namespace orvane
