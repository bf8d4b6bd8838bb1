#pragma once
// A control inside a scrolling panel, given the keyboard focus as a click
// gives it, for tests that then turn the wheel or press keys on it.

#include "ShellScreens.h"

#include "support/SliderKnob.h"

#include <QScrollArea>
#include <QSlider>
#include <gtest/gtest.h>

namespace vt::test {

// The scroll view around `widget`; none outside one.
inline QScrollArea* scrollAround(QWidget& widget)
{
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
    return nullptr;
}

// Gives the control the focus as a click does; a slider is clicked on its
// knob, which leaves its value as it was.
inline void clickToFocus(QWidget& control)
{
    ASSERT_TRUE(control.focusPolicy() & Qt::ClickFocus) << "a click gives no focus";
    if (auto* slider = qobject_cast<QSlider*>(&control)) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, knobCentre(*slider));
    } else {
        // A click on a pop-up menu opens its list, which takes the wheel
        // itself; the focus it leaves behind is what counts here.
        control.setFocus(Qt::MouseFocusReason);
    }
    settle();
    ASSERT_TRUE(control.hasFocus());
}

}  // namespace vt::test
