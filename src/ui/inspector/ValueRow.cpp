/*
 * Wires a value row's title, slider and number field to one binding. The slider runs over 1000
 * integer positions mapped linearly onto the stored range. The field works in shown units through
 * a binding that multiplies and divides by scale. refresh moves both from the stored value. Slider
 * moves, wheel or arrow steps, typed numbers and title double-clicks all write through the
 * binding, and each ends in the commit action, except a drag still under way.
 */
#include "ui/inspector/ValueRow.h"

#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/NumberField.h"
#include "ui/inspector/SettingIcons.h"
#include "ui/inspector/StepSlider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace vt::ui {

namespace {
constexpr int kSliderSteps = 1000;  // a continuous slider over the range
}

ValueRow::ValueRow(const QString& title, Binding<double> value, Options options, std::function<void()> onCommit,
                   QWidget* parent)
    : QWidget(parent), value_(std::move(value)), options_(std::move(options)), onCommit_(std::move(onCommit))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 3, 12, 3);
    row->setSpacing(8);
    setMinimumHeight(28 + 6);
    setAccessibleName(title);
    const auto hint = SettingIcons::hint(title);

    title_ = kit::label(title, 13, QFont::Normal, kit::ink(), this);
    // With a reset value, the tooltip names the double-click instead of the setting's hint.
    title_->setToolTip(options_.resetTo ? QStringLiteral("Double-click to reset") : hint.value_or(QString()));
    title_->installEventFilter(this);
    row->addWidget(title_, 1);
    row->addSpacing(0);

    if (options_.slider) {
        // StepSlider hands wheel notches and arrow keys to step() instead of moving by raw
        // positions.
        slider_ = new StepSlider([this](int direction) { step(direction); }, this);
        slider_->setRange(0, kSliderSteps);
        slider_->setFixedWidth(92);
        slider_->setAccessibleName(title);
        slider_->setToolTip(hint.value_or(QString()));
        connect(slider_, &QSlider::valueChanged, this, [this](int position) {
            const double value = sliderValue(double(position) / kSliderSteps);
            // When snapping, a move that lands on the step already stored writes and commits
            // nothing.
            if (snaps_ && value == value_.get()) return;
            value_.set(value);
            // Only the field is refreshed, so the knob stays where the hand put it.
            field_->refresh();
            // A key, the wheel or a click on the groove is a whole change;
            // a drag commits when it is let go.
            if (!slider_->isSliderDown() && onCommit_) onCommit_();
        });
        connect(slider_, &QSlider::sliderReleased, this, [this] {
            if (snaps_) refresh();  // the knob settles on the step it wrote
            if (onCommit_) onCommit_();
        });
        row->addWidget(slider_);
    }

    const double scale = options_.scale;
    // The field reads value × scale and writes back value / scale; after a typed change the whole
    // row refreshes so the slider follows.
    Binding<double> shown{[this, scale] { return value_.get() * scale; },
                          [this, scale](const double& v) {
                              value_.set(v / scale);
                              refresh();
                          }};
    // Bounds are converted to shown units; step is already in them.
    NumberField::Format format{options_.lower * scale, options_.upper * scale, options_.step, options_.decimals,
                               options_.suffix, options_.signedDisplay};
    field_ = new NumberField(shown, format, 56, title, onCommit_, this);
    row->addWidget(field_);
    refresh();
}

double ValueRow::sliderValue(double fraction) const
{
    const double value = options_.lower + (options_.upper - options_.lower) * fraction;
    if (!snaps_ || options_.step <= 0) return value;
    // Whole steps from the lower end in shown units, rounded to the shown
    // decimals so that 0.2 + 6 × 0.1 reads 0.8 and not a hair above it.
    const double scale = options_.scale;
    const double lower = options_.lower * scale;
    // With 0.2 to 1, step 0.1, one decimal, scale 1 and fraction 0.76: 0.808 lies 6.08 steps above
    // 0.2, rounds to 6 and reads 0.8. With 0 to 1, scale 100, step 5 and fraction 0.43: 43 shown
    // is 8.6 steps, rounds to 9, so 45 shown and 0.45 stored.
    double shown = lower + std::round((value * scale - lower) / options_.step) * options_.step;
    const double places = std::pow(10.0, options_.decimals);
    shown = std::round(shown * places) / places;
    // Clamped because rounding to a step can land past either end.
    return std::clamp(shown / scale, options_.lower, options_.upper);
}

void ValueRow::step(int direction)
{
    // One unit of the last digit shown, or the row's own step where the
    // slider keeps to it, so that every notch shows in the field.
    const double scale = options_.scale;
    // Without snapping, one decimal gives a unit of 0.1 and zero decimals a unit of 1; negative
    // decimals count as zero.
    const double unit = snaps_ ? options_.step : std::pow(10.0, -std::max(options_.decimals, 0));
    const double origin = snaps_ ? options_.lower * scale : 0;
    const double shown = steppedValue(value_.get() * scale, direction, unit, origin, options_.decimals,
                                      options_.lower * scale, options_.upper * scale);
    // A step that changes nothing writes nothing and skips the commit.
    if (shown == value_.get() * scale) return;
    value_.set(shown / scale);
    refresh();
    if (onCommit_) onCommit_();
}

void ValueRow::refresh()
{
    // While the knob is held the slider is left alone, so a refresh does not pull it from under
    // the drag.
    if (slider_ && !slider_->isSliderDown()) {
        const double span = options_.upper - options_.lower;
        // An empty span puts the knob at the start instead of dividing by zero, and out-of-range
        // values pin to an end; with −12 to 12 and a value of 3, the fraction 0.625 gives position
        // 625.
        const double fraction = span > 0 ? (value_.get() - options_.lower) / span : 0;
        // Blocking signals keeps setValue from reaching the valueChanged handler, which would
        // write the position's rounded value back.
        QSignalBlocker quiet(slider_);
        slider_->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kSliderSteps)));
    }
    field_->refresh();
}

bool ValueRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick && options_.resetTo) {
        value_.set(*options_.resetTo);
        refresh();
        if (onCommit_) onCommit_();
        // Consumes the reset double-click; every other event passes on unhandled.
        return true;
    }
    return false;
}

}  // namespace vt::ui
