#include "ui/editor/TimelineZoomBar.h"

#include "editor/EditorModel.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/WaveformScrubber.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/GivingSpace.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace vt::ui {
namespace {

// Asks for the slider's full 110 across, so the bar's spare room goes to the
// spacer only once the slider has it; where the bar is short of room the
// slider narrows to its least, and where even that would cut the times it
// gives way altogether (the buttons beside it zoom all the same).
class ZoomSlider : public QSlider {
public:
    static constexpr int fullWidth = 110, leastWidth = 48;

    explicit ZoomSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
    {
        setMinimumWidth(leastWidth);
        setMaximumWidth(fullWidth);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {fullWidth, QSlider::sizeHint().height()}; }
};

}  // namespace

TimelineZoomBar::TimelineZoomBar(EditorModel& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    // 10 at the sides and 8 between the zoom controls where the bar has the
    // room; on a small screen that room gives way along with the slider, so
    // the times keep their whole width.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    // Whole where the bar has the room, else shortened with an ellipsis.
    readout_ = kit::elidedLabel(Qt::ElideRight, 11, Theme::ink, this, QFont::Medium);
    readout_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    out_ = new SymbolButton("minus.magnifyingglass", {24, 22}, 15, this);
    out_->setToolTip(tr("Zoom out (see more of the video)"));
    out_->setAccessibleName(tr("Zoom out"));
    slider_ = new ZoomSlider(this);
    slider_->setRange(0, sliderSteps);
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setToolTip(tr("Timeline zoom (or pinch on the trackpad)"));
    in_ = new SymbolButton("plus.magnifyingglass", {24, 22}, 15, this);
    in_->setToolTip(tr("Zoom in (place things to the frame)"));
    in_->setAccessibleName(tr("Zoom in"));
    fit_ = new CompactButton(tr("Fit"), CompactButton::Kind::secondary, this);
    fit_->setToolTip(tr("Show the whole video"));
    fit_->setFocusPolicy(Qt::NoFocus);
    addGivingSpace(*row, 6);
    row->addWidget(readout_);
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(out_);
    addGivingSpace(*row, 4);
    row->addWidget(slider_);
    addGivingSpace(*row, 4);
    row->addWidget(in_);
    addGivingSpace(*row, 4);
    row->addWidget(fit_);
    addGivingSpace(*row, 6);
    connect(out_, &QToolButton::clicked, this, [this] { setZoom(editor_.timelineZoom() / stepFactor); });
    connect(in_, &QToolButton::clicked, this, [this] { setZoom(editor_.timelineZoom() * stepFactor); });
    connect(fit_, &QPushButton::clicked, this, [this] { setZoom(1); });
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { setZoom(zoomAt(static_cast<double>(value) / sliderSteps)); });
    for (auto signal : {&EditorModel::timelineZoomChanged, &EditorModel::currentTimeChanged, &EditorModel::planChanged})
        connect(&editor, signal, this, &TimelineZoomBar::refresh);
    refresh();
}

double TimelineZoomBar::clampZoom(double zoom) { return std::min(std::max(zoom, minZoom), maxZoom); }
double TimelineZoomBar::position(double zoom) { return std::log(zoom) / std::log(maxZoom); }
double TimelineZoomBar::zoomAt(double position) { return std::exp(position * std::log(maxZoom)); }

void TimelineZoomBar::setZoom(double zoom) { editor_.setTimelineZoom(clampZoom(zoom)); }

void TimelineZoomBar::refresh()
{
    const double zoom = editor_.timelineZoom();
    readout_->setFullText(formatTimecode(editor_.currentTime()) + " / " + formatTimecode(editor_.plan().outputLength()));
    out_->setEnabled(zoom > minZoom);
    in_->setEnabled(zoom < maxZoom);
    fit_->setEnabled(zoom != 1);
    // Reflect the zoom without writing it back through the slider.
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(position(zoom) * sliderSteps)));
    fitSlider();  // longer times need more room
}

void TimelineZoomBar::paintEvent(QPaintEvent*) { paintScrubberBackground(*this); }

void TimelineZoomBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSlider();
}

QSize TimelineZoomBar::minimumSizeHint() const
{
    // Hidden, the slider takes neither its width nor the spacing before it.
    QSize least = QWidget::minimumSizeHint();
    if (slider_->isHidden()) least.rwidth() += slider_->minimumWidth() + layout()->spacing();
    return least;
}

void TimelineZoomBar::fitSlider()
{
    const bool fits = width() >= minimumSizeHint().width();
    if (slider_->isHidden() == fits) slider_->setVisible(fits);
}

}  // namespace vt::ui
