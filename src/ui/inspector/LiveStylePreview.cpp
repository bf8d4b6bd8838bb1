/*
 * Draws a caption style preview off the main thread. setLook numbers each new look. start()
 * renders it on a one-thread pool and posts the image back to deliver() on the main thread. At
 * most one request waits while one draws, so the newest look asked for is the next one drawn.
 * paintEvent shows the last picture delivered, fitted in a rounded box over a checkerboard.
 */
#include "ui/inspector/LiveStylePreview.h"

#include "ui/inspector/Checkerboard.h"
#include "ui/inspector/KitColors.h"
#include "video/StylePreview.h"
#include "platform/HandedOver.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

namespace vt::ui {


LiveStylePreview::LiveStylePreview(std::string text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), pool_(std::make_unique<QThreadPool>())
{
    // One worker, so a burst of edits never draws several captions at once.
    pool_->setMaxThreadCount(1);
    setFixedHeight(92);
    setAccessibleName(QStringLiteral("Caption preview"));
}

// Waits for the drawing under way (at most one caption); its result is dropped.
LiveStylePreview::~LiveStylePreview() { pool_->waitForDone(); }

// Asking again for the look last asked for does nothing. Request numbers only grow, which lets
// deliver tell a newer result from an older one.
void LiveStylePreview::setLook(const CaptionStyle& look)
{
    if (asked_ && *asked_ == look) return;
    asked_ = look;
    ++requested_;
    if (drawing_)
        waiting_.emplace(requested_, look);  // an older waiting request is dropped undrawn
    else
        start(requested_, look);
}

// The text is copied into the task, so the worker never reads the widget. The posted result checks
// the QPointer on the main thread, since the widget may be destroyed before it arrives.
void LiveStylePreview::start(std::uint64_t request, const CaptionStyle& look)
{
    drawing_ = true;
    ++started_;
    QPointer<LiveStylePreview> self(this);
    startOn(*pool_, [self, request, look, text = text_] {
        auto picture = CaptionStylePreview::render(look, text);
        postTo(
            qApp,
            [self, request, picture = std::move(picture)] {
                if (self) self->deliver(request, picture);
            });
    });
}

// Example: request 1 is drawing when 2 and then 3 are asked for; 2 is replaced in waiting_ and
// never drawn. Once 1 is delivered and shown, 3 starts.
void LiveStylePreview::deliver(std::uint64_t request, const std::optional<QImage>& picture)
{
    drawing_ = false;
    // Only a result newer than the one shown replaces it. A render that gives no image clears the
    // picture, leaving only the checkerboard.
    if (request > shown_) {
        shown_ = request;
        picture_ = picture.value_or(QImage());
        update();
        emit pictureChanged();
    }
    if (waiting_) {
        auto [next, look] = std::move(*waiting_);
        waiting_.reset();
        start(next, look);
    }
}

void LiveStylePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it is drawn crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    p.save();
    p.setClipPath(shape);
    Checkerboard::paint(p, size());
    if (!picture_.isNull()) {
        // Leaves 8 on each side and 6 above and below, then scales the picture into that room
        // without distortion and centres it.
        const QSizeF room = box.size() - QSizeF(16, 12);
        QSizeF fitted = QSizeF(picture_.size()).scaled(room, Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.drawImage(target, picture_);
    }
    p.restore();
    p.setPen(QPen(QColor(kit::border()), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace vt::ui
