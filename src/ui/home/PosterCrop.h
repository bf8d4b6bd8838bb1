#pragma once
// How a project's poster fills a box of another shape (a grid card, a list
// row's thumbnail, the Continue card's phone): cut around the speaker's face
// where the project tracked one; without one, around the upper part of a
// portrait picture, where a talking head's face is, rather than its middle,
// which shows the collar; any other picture around its middle.

#include "model/Geometry.h"
#include "model/Project.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace vt::PosterCrop {

// The tracked face at the moment the poster shows (fractions of the upright
// picture, origin bottom-left, y up); none without a face track.
std::optional<Point> faceOf(const Project& project);

// The part of a picture `picture` large that fills `box` with its aspect
// kept: centred on `face` as far as the picture's edges allow, else as said
// above. The whole picture for an empty size.
QRectF visiblePart(QSizeF picture, QSizeF box, std::optional<Point> face);

}  // namespace vt::PosterCrop
