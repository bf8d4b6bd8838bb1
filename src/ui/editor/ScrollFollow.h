#pragma once
// Scrolling a list so a row is centred: at once, or eased in and out over
// 0.3 s; a new scroll stops the one still running. And the wheel over a
// list that scrolls its content by pixels: a mouse's notch moves it by lines
// of text, as the toolkit's own lists do, a touchpad by the pixels it gives.

#include <QPointer>
#include <QPropertyAnimation>

class QScrollBar;
class QWheelEvent;

namespace vt::ui {

void scrollToCentre(QScrollBar* bar, double centre, double viewHeight, bool animated,
                    QPointer<QPropertyAnimation>& running);

// The centre to scroll to so that `centre` is as near the middle of the view
// as it can be while the span from `keepTop` to `keepBottom`, with `margin`
// above and below it, stays inside the view. A block taller than the view,
// centred, would otherwise hide the line that matters; a span that does not
// fit with its margins is centred itself.
double centreKeeping(double centre, double keepTop, double keepBottom, double margin, double viewHeight);

// Makes one step of `bar` a line of `lineHeight` pixels: a wheel's notch
// then scrolls the desktop's number of lines.
void setLineStep(QScrollBar& bar, double lineHeight);

// Scrolls `bar` by the pixels a touchpad's wheel event carries; false when
// it carries none (a mouse's notch), which the bar then takes in lines.
bool scrollByPixels(QScrollBar& bar, QWheelEvent& event);

}  // namespace vt::ui
