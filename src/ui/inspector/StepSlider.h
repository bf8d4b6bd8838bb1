#pragma once
// A slider that moves by steps a person can read: one wheel notch, and one
// press of an arrow key, moves the value by the step its owner names (one
// unit of the last digit its number field shows), not by a few of the
// slider's many positions. A touchpad's smaller turns add up to notches.
// Page keys, Home and End and a wheel turned with Ctrl or Shift keep the
// slider's own moves. Whether the wheel reaches it at all is the panel's
// choice (PanelWheel). Main thread only.

#include <QSlider>

#include <functional>

namespace vt::ui {

class StepSlider : public QSlider {
    Q_OBJECT
public:
    // `step(+1)` moves the value one step up, `step(-1)` one step down, and
    // shows it; the slider's position follows from the owner's refresh.
    StepSlider(std::function<void(int direction)> step, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(int)> step_;
    int turned_ = 0;  // eighths of a degree not yet a whole notch
};

// `value` moved by `direction` whole steps of `unit` on the grid counted
// from `origin`, from the step it is shown at, rounded to `decimals` and
// kept within `lower` and `upper`; never a move against `direction`.
double steppedValue(double value, int direction, double unit, double origin, int decimals, double lower, double upper);

}  // namespace vt::ui
