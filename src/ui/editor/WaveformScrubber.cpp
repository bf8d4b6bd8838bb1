/*
 * Shows the playback position as a row of current time, a waveform and the total length. The
 * scrubber holds the two time labels and rewrites their texts when the model's current time or
 * plan changes. Its WaveformArea child asks the model for bar heights sized to the scrubber's
 * width, draws played bars in ink, the rest faint, plus an accent playhead, and turns left-button
 * presses and drags into exact seeks. The static helpers barCount, duration and timeAt hold the
 * arithmetic that painting and seeking share.
 */
#include "ui/editor/WaveformScrubber.h"

#include "editor/EditorModel.h"
#include "ui/inspector/KitText.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vt::ui {

// Times at 11 points, at their ideal width.
QLabel* timeLabel(QFont::Weight weight, const DynamicColor& colour, QWidget* parent)
{
    auto* label = kit::label({}, 11, weight, colour, parent);
    QFont f = label->font();
    label->setFont(f);
    // A fixed width keeps each label at its hint, so the waveform takes all the stretch.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

WaveformScrubber::WaveformScrubber(EditorModel& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    current_ = timeLabel(QFont::Medium, Theme::ink, this);
    total_ = timeLabel(QFont::Normal, Theme::secondaryText, this);
    area_ = new WaveformArea(editor, *this);
    row->addWidget(current_);
    row->addWidget(area_, 1);
    row->addWidget(total_);
    connect(&editor, &EditorModel::currentTimeChanged, this, &WaveformScrubber::refreshTexts);
    connect(&editor, &EditorModel::planChanged, this, &WaveformScrubber::refreshTexts);
    refreshTexts();
}

// One bar per 4 pixels of the scrubber's width, never fewer than 20: 400 pixels give 100 bars, and
// 60 pixels give 20 rather than 15.
int WaveformScrubber::barCount(double width) { return std::max(static_cast<int>(0.25 * width), 20); }

// A floor of 0.1 s keeps the paint and seek divisions away from the zero or negative length of an
// empty plan.
double WaveformScrubber::duration(const EditorModel& editor) { return std::max(editor.plan().outputLength(), 0.1); }

double WaveformScrubber::timeAt(double x, double width, double duration)
{
    // A width under one pixel takes x itself as the fraction. The result is clamped to 0–1: x =
    // 150 of 300 over 60 s gives 30 s, and x = −5 gives 0.
    const double fraction = std::clamp(width >= 1 ? x / width : x, 0.0, 1.0);
    return fraction * duration;
}

QString WaveformScrubber::currentText() const { return current_->text(); }
QString WaveformScrubber::totalText() const { return total_->text(); }

void WaveformScrubber::refreshTexts()
{
    current_->setText(formatTime(editor_.currentTime()));
    const QString total = formatTime(editor_.plan().outputLength());
    // As wide as any length of as many digits, so the layout keeps the room
    // a longer video's total needs and a cut or a new take never moves it.
    if (total.size() != total_->text().size()) kit::holdWidest(*total_, {widestDigits(total_->fontMetrics(), total)});
    total_->setText(total);
    // The area repaints as well, since its playhead and played bars follow the current time.
    area_->update();
}

void WaveformScrubber::paintEvent(QPaintEvent*) { paintScrubberBackground(*this); }

void paintScrubberBackground(QWidget& widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 5% ink fill with 7-pixel rounded corners covers the whole widget, with no outline.
    QColor fill = Theme::ink;
    fill.setAlphaF(0.05f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(widget.rect(), 7, 7);
}

WaveformArea::WaveformArea(EditorModel& editor, WaveformScrubber& scrubber)
    : QWidget(&scrubber), editor_(editor), scrubber_(scrubber)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    // Peak changes only schedule a repaint; the bars are fetched again in paintEvent.
    connect(&editor, &EditorModel::waveformPeaksChanged, this, qOverload<>(&QWidget::update));
    connect(&editor, &EditorModel::voicePeaksChanged, this, qOverload<>(&QWidget::update));
}

void WaveformArea::paintEvent(QPaintEvent*)
{
    // The model answers from its cache while the count, length and peaks stay.
    bars_ = editor_.waveformBars(WaveformScrubber::barCount(scrubber_.width()));
    const double w = width(), h = height();
    const double d = WaveformScrubber::duration(editor_);
    // The played fraction is clamped, so a time past the end keeps the playhead at the right edge.
    const double p = std::clamp(editor_.currentTime() / d, 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto c = static_cast<int>(bars_.size());
    // For example, 100 bars at p = 0.374 give 37 ink bars; the 38th and later are faint.
    const int played = static_cast<int>(c * p);
    if (c > 0) {
        const double step = w / c;
        // Each bar takes 55% of its slot (at least 1 pixel), starts 20% into it, and has corners
        // of 30%: a 3-pixel slot gives a 1.65-pixel bar at offset 0.6 with radius 0.9.
        const double barWidth = std::max(0.55 * step, 1.0);
        const double radius = 0.3 * step;
        QColor ink = Theme::ink;
        QColor faint = ink;
        faint.setAlphaF(0.25f);
        for (int i = 0; i < c; ++i) {
            // Bar values are scaled by the area's height and centred vertically; a silent bar
            // still draws 2 pixels tall.
            const double hb = std::max(bars_[static_cast<std::size_t>(i)] * h, 2.0);
            painter.setBrush(i < played ? ink : faint);
            painter.drawRoundedRect(QRectF(step * i + 0.2 * step, (h - hb) / 2, barWidth, hb), radius, radius);
        }
    }
    painter.setBrush(QColor(Theme::accent));
    // A 2-pixel accent playhead centred on x = w × p, drawn even when there are no bars.
    painter.drawRect(QRectF(w * p - 1, 0, 2, h));
}

void WaveformArea::seek(double x)
{
    // Uses the area's own width, not the scrubber's, to map x to a time.
    editor_.seekExactly(WaveformScrubber::timeAt(x, width(), WaveformScrubber::duration(editor_)));
}

void WaveformArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) seek(event->position().x());
}

void WaveformArea::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() reports what is held during the move, so dragging with the left button keeps
    // seeking.
    if (event->buttons() & Qt::LeftButton) seek(event->position().x());
}

}  // namespace vt::ui
