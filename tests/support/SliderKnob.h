#pragma once
// Where a slider draws its knob, for a test that presses or clicks it.

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vt::test {

inline QPoint knobCentre(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = option.sliderValue = slider.value();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

}  // namespace vt::test
