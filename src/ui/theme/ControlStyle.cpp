/*
 * Wraps the current application style in a QProxyStyle that draws the checkbox indicator itself
 * and passes every other primitive to the wrapped style. boxLook turns the option's state into
 * edge, fill and mark colours. drawCheckBox then paints a rounded square with a tick or a dash
 * from those colours. install builds a fresh copy of the running style by name as the base, and
 * does nothing if the proxy is already in place.
 */
#include "ui/theme/ControlStyle.h"

#include "ui/theme/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

struct BoxLook {
    QColor edge, fill, mark;
};

BoxLook boxLook(const QStyleOption& option)
{
    const QStyle::State state = option.state;
    // A partly checked box (NoChange) counts as on and is drawn filled, with a dash instead of a
    // tick.
    const bool on = state & (QStyle::State_On | QStyle::State_NoChange);
    if (!(state & QStyle::State_Enabled)) {
        // When disabled, a checked box gets a border-coloured fill and no edge. An unchecked one
        // gets only an edge and an invalid mark colour, so no mark is drawn.
        if (on) return {Qt::transparent, Theme::border, Theme::disabledText};
        return {Theme::border, Qt::transparent, {}};
    }
    if (on) return {Theme::accent, Theme::accent, Theme::onAccent};
    // Needs both flags, so focus reached by a mouse click does not turn the edge to the accent.
    const bool focused = (state & QStyle::State_HasFocus) && (state & QStyle::State_KeyboardFocusChange);
    const QColor fill = state & QStyle::State_Sunken ? QColor(Theme::muted) : option.palette.color(QPalette::Base);
    return {focused ? Theme::accent : Theme::controlEdge, fill, {}};
}

void drawCheckBox(const QStyleOption& option, QPainter& painter)
{
    const BoxLook look = boxLook(option);
    const qreal side = std::min(option.rect.width(), option.rect.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(QRectF(option.rect).center());
    // One line wide at the usual size, thicker where large text grows the
    // box; inset by half of it so the straight sides fall on whole pixels.
    const qreal line = std::max<qreal>(1, std::round(side / 14));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An edge with zero alpha draws no pen at all.
    painter.setPen(look.edge.alpha() ? QPen(look.edge, line) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    const qreal radius = side * 0.2;
    painter.drawRoundedRect(square.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    if (look.mark.isValid()) {
        painter.setPen(QPen(look.mark, std::max<qreal>(1.5, side / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // Mark points are fractions of the side, so the tick and the dash scale with the box.
        const auto at = [&](qreal x, qreal y) { return square.topLeft() + QPointF(x * side, y * side); };
        QPainterPath mark;
        if (option.state & QStyle::State_NoChange) {
            mark.moveTo(at(0.28, 0.5));
            mark.lineTo(at(0.72, 0.5));
        } else {
            mark.moveTo(at(0.26, 0.52));
            mark.lineTo(at(0.43, 0.69));
            mark.lineTo(at(0.75, 0.33));
        }
        painter.drawPath(mark);
    }
    painter.restore();
}

}  // namespace

ControlStyle::ControlStyle(QStyle* base) : QProxyStyle(base) {}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_IndicatorCheckBox && option && painter) return drawCheckBox(*option, *painter);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ControlStyle::install()
{
    // A second call finds the proxy already in place and returns.
    if (qobject_cast<ControlStyle*>(QApplication::style())) return;
    // QApplication::setStyle deletes the old style, so the base is a new instance created by name
    // rather than the style being replaced.
    QApplication::setStyle(new ControlStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace vt
