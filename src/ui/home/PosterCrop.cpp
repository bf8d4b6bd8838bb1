#include "ui/home/PosterCrop.h"

#include "app/AppModel.h"

#include <algorithm>

namespace vt::PosterCrop {

namespace {

// Without a face, a portrait picture is cut around the point a third of the
// way down from its top.
constexpr Point kPortraitFocus{0.5, 2.0 / 3.0};
constexpr Point kMiddle{0.5, 0.5};

}  // namespace

std::optional<Point> faceOf(const Project& project)
{
    if (!project.faceTrack || project.faceTrack->samples.empty()) return std::nullopt;
    return project.faceTrack->center(AppModel::posterTime(project));
}

QRectF visiblePart(QSizeF picture, QSizeF box, std::optional<Point> face)
{
    const QRectF whole(QPointF(), picture);
    if (picture.isEmpty() || box.isEmpty()) return whole;
    const Point focus = face.value_or(picture.height() > picture.width() ? kPortraitFocus : kMiddle);
    const QSizeF part = box.scaled(picture, Qt::KeepAspectRatio);
    const double left = std::clamp(focus.x * picture.width() - part.width() / 2, 0.0, picture.width() - part.width());
    const double top = std::clamp((1 - focus.y) * picture.height() - part.height() / 2, 0.0, picture.height() - part.height());
    return {QPointF(left, top), part};
}

}  // namespace vt::PosterCrop
