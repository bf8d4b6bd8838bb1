/*
 * Edits one bitrate in megabits per second through a number field and a slider on a logarithmic
 * scale between the lower and upper bounds, with both bounds printed under the slider. position
 * and mbpsAt convert between a value and a slider fraction across kSteps positions. Typed values
 * and wheel or arrow steps write through the binding and then call refresh, which moves the slider
 * quietly; a drag writes the value and refreshes only the field.
 */
#include "ui/inspector/BitrateRow.h"
#include "ui/theme/NumberText.h"

#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/NumberField.h"
#include "ui/inspector/StepSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace vt::ui {

namespace {
constexpr int kSteps = 1000;
}

double BitrateRow::position(double mbps, double lower, double upper)
{
    // Fraction of the way along the log scale: with bounds 2 and 50, 10 Mbps gives log 5 / log 25
    // = 0.5. Values outside the bounds fall below 0 or above 1.
    return std::log(mbps / lower) / std::log(upper / lower);
}

double BitrateRow::mbpsAt(double t, double lower, double upper)
{
    // Inverse of position, rounded to tenths: 0.5 with bounds 2 and 50 gives 2 × 5 = 10.0, so a
    // drag always lands on a tenth.
    return std::round(lower * std::exp(t * std::log(upper / lower)) * 10) / 10;
}

BitrateRow::BitrateRow(Binding<double> mbps, double lower, double upper, QWidget* parent)
    : QWidget(parent), mbps_(std::move(mbps)), lower_(lower), upper_(upper)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(kit::label(QStringLiteral("Average Bitrate (Mbps)"), 13, QFont::Normal, kit::ink(), this));
    top->addStretch(1);
    // The field writes the value and then refreshes, so the slider follows a typed number.
    Binding<double> typed{mbps_.get, [this](const double& v) {
                              mbps_.set(v);
                              refresh();
                          }};
    field_ = new NumberField(typed, {lower, upper, 0.5, 1, {}, false}, 64,
                             QStringLiteral("Average bitrate in megabits per second"), {}, this);
    top->addWidget(field_);
    column->addLayout(top);

    // A notch or an arrow key moves the bitrate by the tenth it is written in.
    slider_ = new StepSlider(
        [this](int direction) {
            const double now = mbps_.get(), next = steppedValue(now, direction, 0.1, 0, 1, lower_, upper_);
            // A step that leaves the value unchanged writes nothing and skips the refresh.
            if (next == now) return;
            mbps_.set(next);
            refresh();
        },
        this);
    slider_->setRange(0, kSteps);
    slider_->setAccessibleName(QStringLiteral("Average bitrate"));
    // Only the field is refreshed here, because refresh would set the slider again from the value
    // just derived from it.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        mbps_.set(mbpsAt(static_cast<double>(v) / kSteps, lower_, upper_));
        field_->refresh();
    });
    column->addWidget(slider_);

    auto* ends = new QHBoxLayout;
    ends->addWidget(kit::label(fixedText(lower, 1) + QStringLiteral(" Mbps"), 11, QFont::Normal, kit::secondaryText(), this));
    ends->addStretch(1);
    ends->addWidget(kit::label(fixedText(upper, 1) + QStringLiteral(" Mbps"), 11, QFont::Normal, kit::secondaryText(), this));
    column->addLayout(ends);
    refresh();
}

void BitrateRow::refresh()
{
    {
        // Blocked so that setting the position emits no valueChanged, which would write back a
        // value rebuilt from the whole-number slider position and replace the one that was typed.
        QSignalBlocker quiet(slider_);
        // Below the lower bound the position is negative: the slider shows its start.
        slider_->setValue(static_cast<int>(std::lround(std::clamp(position(mbps_.get(), lower_, upper_), 0.0, 1.0) * kSteps)));
    }
    field_->refresh();
}

}  // namespace vt::ui
