/*
 * A titled slider over a fixed list of named stops, whose chosen index lives in a Binding<int>
 * rather than in the widget. The inner QSlider has one position per label, and a mouse release on
 * a stop's label picks that stop just as dragging does. Either way the binding is set first and
 * then refresh reads it back, so the slider position, bold label and colours always show what the
 * binding holds after the write. Only refresh reads the binding.
 */
#include "ui/inspector/StopSlider.h"

#include "ui/inspector/KitColors.h"
#include "ui/inspector/KitText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace vt::ui {

StopSlider::StopSlider(const QString& title, QStringList labels, Binding<int> index, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), index_(std::move(index))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    column->addWidget(kit::label(title, 13, QFont::Normal, kit::ink(), this));
    slider_ = new QSlider(Qt::Horizontal, this);
    // One position per stop: three labels give positions 0 to 2, and single and page steps of one
    // move exactly one stop.
    slider_->setRange(0, static_cast<int>(labels_.size()) - 1);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setAccessibleName(title);
    // The value is written to the binding, then refresh re-reads it, so whatever the binding keeps
    // is what gets shown.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        index_.set(v);
        refresh();
    });
    column->addWidget(slider_);
    auto* stopsRow = new QHBoxLayout;
    stopsRow->setSpacing(0);
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        auto* stop = kit::label(labels_[i], 11, QFont::Normal, kit::secondaryText(), this);
        const bool first = i == 0, last = i == labels_.size() - 1;
        stop->setAlignment((first ? Qt::AlignLeft : last ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
        // A letter's ink may reach a little past its advance (a bold "K"
        // does): the labels at the ends keep that room from the row's edge.
        if (first || last) stop->setIndent(std::max(2, stop->fontMetrics().averageCharWidth() / 3));
        stop->setCursor(Qt::PointingHandCursor);
        // The labels are watched so a click on a stop's name selects that stop, handled in
        // eventFilter.
        stop->installEventFilter(this);
        stopsRow->addWidget(stop, 1);
        stops_.push_back(stop);
    }
    column->addLayout(stopsRow);
    refresh();
}

void StopSlider::refresh()
{
    const int index = index_.get();
    {
        // Blocks valueChanged while the slider is moved to the bound index; otherwise this would
        // write the binding again and re-enter refresh.
        QSignalBlocker quiet(slider_);
        slider_->setValue(index);
    }
    const int last = static_cast<int>(labels_.size()) - 1;
    // The clamp keeps the label lookup in range when the binding holds an index outside the stops.
    slider_->setAccessibleDescription(labels_[std::clamp(index, 0, last)]);
    for (int i = 0; i <= last; ++i) {
        QFont f = stops_[i]->font();
        // Only the stop equal to the index is DemiBold and in ink; an index outside the range
        // marks none.
        f.setWeight(i == index ? QFont::DemiBold : QFont::Normal);
        stops_[i]->setFont(f);
        kit::setTextColour(stops_[i], i == index ? kit::ink() : kit::secondaryText());
    }
}

bool StopSlider::eventFilter(QObject* watched, QEvent* event)
{
    // Only releases act, so a press-drag-release on a label still counts once; every other event
    // passes on untouched.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto it = std::find(stops_.begin(), stops_.end(), watched);
    if (it == stops_.end()) return false;
    // A label's place in stops_ matches its label's index in labels_, since both were filled in
    // the same loop.
    index_.set(static_cast<int>(it - stops_.begin()));
    refresh();
    return true;
}

}  // namespace vt::ui
