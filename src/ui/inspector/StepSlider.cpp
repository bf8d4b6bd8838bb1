#include "ui/inspector/StepSlider.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {
constexpr int kNotch = 120;  // eighths of a degree in one wheel notch
}

StepSlider::StepSlider(std::function<void(int)> step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), step_(std::move(step))
{
}

void StepSlider::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        QSlider::wheelEvent(event);
        return;
    }
    // Up and right raise the value, as on any slider; a turn the other way
    // forgets what was left of the last one.
    const QPoint angle = event->angleDelta();
    int delta = angle.y() != 0 ? angle.y() : -angle.x();
    if (event->inverted()) delta = -delta;
    if (invertedControls()) delta = -delta;
    if ((delta > 0) != (turned_ > 0)) turned_ = 0;
    turned_ += delta;
    const int notches = turned_ / kNotch;
    turned_ -= notches * kNotch;
    for (int i = 0; i < std::abs(notches); ++i) step_(notches > 0 ? 1 : -1);
    event->accept();
}

void StepSlider::keyPressEvent(QKeyEvent* event)
{
    int direction = 0;
    switch (event->key()) {
    case Qt::Key_Up: direction = 1; break;
    case Qt::Key_Down: direction = -1; break;
    case Qt::Key_Right: direction = isRightToLeft() ? -1 : 1; break;
    case Qt::Key_Left: direction = isRightToLeft() ? 1 : -1; break;
    default: QSlider::keyPressEvent(event); return;
    }
    if (invertedControls()) direction = -direction;
    step_(direction);
    event->accept();
}

double steppedValue(double value, int direction, double unit, double origin, int decimals, double lower, double upper)
{
    const double from = std::round((value - origin) / unit);
    double moved = origin + (from + direction) * unit;
    const double places = std::pow(10.0, std::max(decimals, 0));
    moved = std::round(moved * places) / places;
    moved = std::clamp(moved, lower, upper);
    // A value already past an end stays where it is rather than jump the
    // other way to the end.
    return (moved - value) * direction < 0 ? value : moved;
}

}  // namespace vt::ui
