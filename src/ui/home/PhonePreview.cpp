/*
 * Draws a phone body with a soft shadow, a rounded screen showing the poster cropped around the
 * face or a grey gradient, the caption image near the bottom, and a top pill. Caption images are
 * rendered on a one-thread pool. A generation counter lets only the most recently requested render
 * replace `caption_`.
 */
#include "ui/home/PhonePreview.h"

#include "ui/home/PosterCrop.h"
#include "ui/theme/Theme.h"
#include "video/StylePreview.h"
#include "platform/HandedOver.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vt {

PhonePreview::PhonePreview(QWidget* parent) : QWidget(parent)
{
    // With a single thread, renders run one at a time in the order they were started.
    pool_.setMaxThreadCount(1);
    setMinimumSize(60, 130);
}

PhonePreview::~PhonePreview() { pool_.waitForDone(); }

void PhonePreview::setPoster(std::optional<QImage> poster, std::optional<Point> face)
{
    if (poster && (poster->isNull() || poster->width() <= 0 || poster->height() <= 0)) poster.reset();
    poster_ = std::move(poster);
    face_ = face;
    update();
}

void PhonePreview::setStyle(const CaptionStyle& style)
{
    setAccessibleName(tr("Preview of a caption in %1").arg(QString::fromStdString(style.name)));
    // `hasStyle_` makes the first call render even when the look equals the default one. Later
    // calls with an equal look start nothing, though the accessible name above is still updated.
    if (hasStyle_ && style == style_) return;
    style_ = style;
    hasStyle_ = true;
    // Example: looks A then B set in quick succession get generations 1 and 2, and A's image
    // arriving later is dropped because 1 ≠ 2.
    const int generation = ++generation_;
    QPointer<PhonePreview> self(this);
    startOn(pool_, [self, generation, look = style] {
        auto image = CaptionStylePreview::render(look, sampleText);
        // The destructor waits for the pool, so the preview outlives this call.
        postTo(
            self.data(), [self, generation, image = std::move(image)] {
                if (generation != self->generation_) return;  // another look came meanwhile
                self->caption_ = image;
                self->update();
                emit self->captionChanged();
            });
    });
}

void PhonePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The phone fits the space with its own aspect, leaving room for its shadow.
    QSizeF size = QSizeF(aspect, 1).scaled(QSizeF(width() - 16, height() - 24), Qt::KeepAspectRatio);
    QRectF body(QPointF(), size);
    body.moveCenter(QPointF(width() / 2.0, height() / 2.0 - 4));

    // Six faint rounded rects, shifted 8 px down and grown by 6 down to 1 px, overlap so their
    // alpha builds up towards the body.
    for (int i = 6; i >= 1; --i) {  // a soft shadow below
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 8));
        painter.drawRoundedRect(body.translated(0, 8).adjusted(-i, -i, i, i), 26 + i, 26 + i);
    }
    painter.setBrush(Theme::stage);
    painter.drawRoundedRect(body, 26, 26);

    // The screen is inset 5 px with radius 21 (26 − 5), so the bezel stays the same width around
    // the corners.
    const QRectF screen = body.adjusted(5, 5, -5, -5);
    QPainterPath clip;
    clip.addRoundedRect(screen, 21, 21);
    painter.save();
    painter.setClipPath(clip);
    if (poster_) {
        painter.drawImage(screen, *poster_, PosterCrop::visiblePart(poster_->size(), screen.size(), face_));
    } else {
        QLinearGradient grey(screen.topLeft(), screen.bottomLeft());
        grey.setColorAt(0, QColor::fromRgbF(0.22, 0.22, 0.22));
        grey.setColorAt(1, QColor::fromRgbF(0.12, 0.12, 0.12));
        painter.fillRect(screen, grey);
    }
    if (caption_ && !caption_->isNull()) {
        // The caption is scaled to fit inside the screen, keeping 10 px from each side and 40 px
        // from the bottom. It is then aligned to that area's bottom and centred horizontally.
        const QRectF room = screen.adjusted(10, 0, -10, -40);
        QSizeF fit = QSizeF(caption_->size()).scaled(room.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fit);
        target.moveBottom(room.bottom());
        target.moveLeft(room.center().x() - fit.width() / 2);
        painter.drawImage(target, *caption_);
    }
    painter.restore();

    // The pill is drawn after the clip is restored, over the screen, with its centre 16.5 px below
    // the body's top.
    QRectF pill(0, 0, 44, 13);
    pill.moveCenter(QPointF(body.center().x(), body.top() + 10 + 6.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::stage);
    painter.drawRoundedRect(pill, 6.5, 6.5);
}

}  // namespace vt
