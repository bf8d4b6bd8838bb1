#include "ui/editor/ScrollFollow.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vt::ui {

void scrollToCentre(QScrollBar* bar, double centre, double viewHeight, bool animated,
                    QPointer<QPropertyAnimation>& running)
{
    const int target =
        std::clamp(static_cast<int>(std::lround(centre - viewHeight / 2.0)), bar->minimum(), bar->maximum());
    if (running) running->stop();
    if (!animated) {
        bar->setValue(target);
        return;
    }
    running = new QPropertyAnimation(bar, "value", bar);
    running->setDuration(300);
    running->setEasingCurve(QEasingCurve::InOutQuad);
    running->setEndValue(target);
    running->start(QAbstractAnimation::DeleteWhenStopped);
}

double centreKeeping(double centre, double keepTop, double keepBottom, double margin, double viewHeight)
{
    const double top = keepTop - margin, bottom = keepBottom + margin;
    if (bottom - top >= viewHeight) return (keepTop + keepBottom) / 2;
    // The view's top may lie anywhere from where `bottom` just shows to where `top` does.
    const double viewTop = std::clamp(centre - viewHeight / 2, bottom - viewHeight, top);
    return viewTop + viewHeight / 2;
}

void setLineStep(QScrollBar& bar, double lineHeight)
{
    bar.setSingleStep(std::max(1, static_cast<int>(std::lround(lineHeight))));
}

bool scrollByPixels(QScrollBar& bar, QWheelEvent& event)
{
    const QPoint pixels = event.pixelDelta();
    if (pixels.isNull()) return false;
    const int before = bar.value();
    bar.setValue(before - pixels.y());
    // At an end the list passes the wheel on, as the bar itself would.
    event.setAccepted(bar.value() != before);
    return true;
}

}  // namespace vt::ui
