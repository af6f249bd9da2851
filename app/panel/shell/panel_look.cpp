#include "panel/shell/panel_look.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyleOptionSlider>
#include <algorithm>

#include "panel/shell/enter_presses_buttons.h"
#include "ui/focus_mark.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// The platform's style, with the settings window's scroll bars: a rounded grey thumb 8
// pixels thick, 2 pixels from the window's edge, on no track and without arrow buttons.
class PanelStyle : public QProxyStyle {
public:
    static constexpr int thickness = 8;
    // Kept free on both sides of the thumb, so the bar takes 8 + 2 * 2 = 12 pixels.
    static constexpr int inset = 2;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return thickness + 2 * inset;
        // Keeps the thumb large enough to grab in very long content.
        if (metric == PM_ScrollBarSliderMin) return 32;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        // A list that scrolls is no stop of the Tab order of its own (it would take the focus
        // and show nothing); it scrolls to whichever of its controls gets the focus.
        if (qobject_cast<QScrollArea*>(widget)) widget->setFocusPolicy(Qt::NoFocus);
    }
    using QProxyStyle::polish;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        // Shown while there is more to see, not only while scrolling.
        if (hint == SH_ScrollBar_Transient) return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

    // Splits the bar along its length into the part before the thumb, the thumb, and the part
    // after it, without gaps or overlap.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ScrollBar) return QProxyStyle::subControlRect(control, option, part, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return QProxyStyle::subControlRect(control, option, part, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect whole = bar->rect;
        const int length = vertical ? whole.height() : whole.width();
        const int range = bar->maximum - bar->minimum;
        const int minimum = pixelMetric(PM_ScrollBarSliderMin, option, widget);
        // The thumb's share of the bar is the page's share of the content: with length 400, range
        // 600 and page step 200 it is 400 * 200 / 800 = 100. With range 19800 it would be 4 and is
        // raised to 32. With nothing to scroll it fills the bar. The product is taken in 64 bits
        // so that large values do not overflow, and the lower bound is cut to the length because
        // std::clamp needs its bounds in order.
        const int thumb = range <= 0 ? length
                                     : std::clamp(int(qint64(length) * bar->pageStep / (range + bar->pageStep)),
                                                  std::min(minimum, length), length);
        // The thumb's start can travel over length - thumb: in the example 300 pixels, so position
        // 300 of 600 puts it at 150. upsideDown measures from the other end.
        const int start =
            sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
        const QRect slider = vertical ? QRect(whole.x(), whole.y() + start, whole.width(), thumb)
                                      : QRect(whole.x() + start, whole.y(), thumb, whole.height());
        switch (part) {
        case SC_ScrollBarSlider: return slider;
        case SC_ScrollBarGroove: return whole;
        case SC_ScrollBarSubPage:
            return vertical ? QRect(whole.x(), whole.y(), whole.width(), start)
                            : QRect(whole.x(), whole.y(), start, whole.height());
        case SC_ScrollBarAddPage:
            // QRect::bottom() is the last row inside the rectangle, hence the + 1: a thumb at 150
            // to 249 in a bar of 400 leaves 150 rows from 250 on.
            return vertical ? QRect(whole.x(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom())
                            : QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(), whole.height());
        // The arrow buttons get an empty rectangle, so they take no space.
        default: return {};
        }
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget) const override {
        if (control != CC_ScrollBar) return QProxyStyle::hitTestComplexControl(control, option, point, widget);
        // The parts do not overlap, so the order of the tests does not change the answer.
        for (SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (subControlRect(control, option, part, widget).contains(point)) return part;
        return SC_None;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Buttons drawn by the style (with or without a style sheet) get the shared mark
        // around the whole button rather than the platform's faint one around the label.
        if (element == PE_FrameFocusRect && widget && widget->inherits("QAbstractButton")) {
            focusMark::draw(*painter, QRectF(widget->rect()), 8);
            return;
        }
        // A link of a text, reached with Tab: the mark around the link's words.
        if (element == PE_FrameFocusRect && widget && widget->inherits("QLabel")) {
            focusMark::draw(*painter, QRectF(option->rect).adjusted(-4, -2, 4, 2), 4);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ScrollBar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Only the thumb is painted, which leaves the bar without a track. The inset trims all
        // four sides: a slider area of 12 by 100 shows a thumb of 8 by 96, while the full area
        // still responds to the mouse. The corner radius of 4 is half the thickness, which makes
        // the ends round.
        const QRectF thumb =
            QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(inset, inset, -inset, -inset);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette::scrollThumb);
        painter->drawRoundedRect(thumb, 4, 4);
        painter->restore();
    }
};

}  // namespace

void applyPanelLook() {
    QPalette colours = QApplication::palette();
    colours.setColor(QPalette::Highlight, palette::accentBlue);
    colours.setColor(QPalette::Link, palette::link);
    colours.setColor(QPalette::Window, palette::windowGrey);
    QApplication::setPalette(colours);
    QApplication::setStyle(new PanelStyle);
    EnterPressesButtons::install();
}

}  // namespace orvane
