/*
 * PlayerFrames polls a picture source on a 16 ms timer and publishes a picture only when it
 * differs from the last one. It also keeps, per view, the device-pixel size that view shows, and
 * emits the largest combined size. Each PlayerLayerView attaches to one PlayerFrames and repaints
 * on frameChanged. It reports its size on attach, resize and show, and withdraws it on hide,
 * detach and destruction, so only views on screen count towards the shown size.
 */
#include "ui/editor/PlayerLayerView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vt::ui {

namespace {
// 16 ms gives about 62 ticks a second, at least one per refresh of a 60 Hz display.
constexpr int tickMs = 16;
}

PlayerFrames::PlayerFrames(std::function<QImage()> current, QObject* parent)
    : QObject(parent), current_(std::move(current))
{
    tick_.setInterval(tickMs);
    connect(&tick_, &QTimer::timeout, this, &PlayerFrames::poll);
    // Without a source the timer never starts, and poll returns at once when called directly.
    if (current_) tick_.start();
}

void PlayerFrames::poll()
{
    if (!current_) return;
    QImage next = current_();
    // An equal cacheKey means the source handed back the same shared image, so nothing is emitted
    // and no view repaints; a null image leaves the previous frame in place.
    if (next.isNull() || next.cacheKey() == frame_.cacheKey()) return;
    frame_ = std::move(next);
    emit frameChanged();
}

void PlayerFrames::setViewSize(const QObject* view, QSize size)
{
    // An empty size removes the view's entry, so hidden, detached or destroyed views stop
    // enlarging the shown size.
    if (size.isEmpty()) viewSizes_.erase(view);
    else viewSizes_[view] = size;
    QSize shown;
    // expandedTo takes width and height separately: views of 800×450 and 600×900 give 800×900.
    for (const auto& [_, s] : viewSizes_) shown = shown.expandedTo(s);
    if (shown.isEmpty() || shown == shownSize_) return;
    shownSize_ = shown;
    emit shownSizeChanged(shown);
}

PlayerLayerView::PlayerLayerView(PlayerFrames* frames, QWidget* parent) : QWidget(parent)
{
    setFrames(frames);
}

PlayerLayerView::~PlayerLayerView()
{
    // frames_ is a QPointer, so it is null if the PlayerFrames was destroyed first, and this call
    // is skipped.
    if (frames_) frames_->setViewSize(this, {});
}

void PlayerLayerView::setFrames(PlayerFrames* frames)
{
    if (frames == frames_) return;
    // Disconnecting a default, unconnected connection does nothing, so the first attach needs no
    // special case.
    disconnect(connection_);
    if (frames_) frames_->setViewSize(this, {});
    frames_ = frames;
    if (frames) {
        // qOverload<> picks the argument-less update() slot out of QWidget's overloads.
        connection_ = connect(frames, &PlayerFrames::frameChanged, this, qOverload<>(&QWidget::update));
        // Counts only real attachments: a repeated call with the same object returns before this
        // line.
        ++attachments_;
        reportSize(isVisible());
    }
    update();
}

// The pictures are drawn on this view's whole area, at its screen's pixels.
void PlayerLayerView::reportSize(bool shown)
{
    if (!frames_) return;
    const double ratio = devicePixelRatioF();
    // Rounded up so fractional scales never under-report: 301 wide at ratio 1.5 is 451.5, reported
    // as 452.
    frames_->setViewSize(this, shown ? QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))) : QSize());
}

void PlayerLayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reportSize(isVisible());
}

void PlayerLayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reportSize(true);
}

void PlayerLayerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    reportSize(false);
}

void PlayerLayerView::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

QRectF PlayerLayerView::pictureRect() const
{
    if (!frames_ || frames_->frame().isNull()) return {};
    // A 1920×1080 frame in a 400×400 view fits to 400×225, which is centred with its top at 87.5.
    const QSizeF fitted = QSizeF(frames_->frame().size()).scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void PlayerLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.setClipPath(clip);
    }
    painter.fillRect(rect(), Qt::black);
    const QRectF target = pictureRect();
    // pictureRect is empty when there is no frames object or no picture, so frames_ is only
    // dereferenced when both exist.
    if (!target.isEmpty()) painter.drawImage(target, frames_->frame());
}

}  // namespace vt::ui
