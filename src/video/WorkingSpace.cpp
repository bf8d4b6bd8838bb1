#include "video/WorkingSpace.h"

#include "video/Kernels.h"

#include <algorithm>
#include <cmath>

namespace vt::WorkingSpace {

namespace {

// The rows of an image; read-only ones are not copied first (as bits()
// would copy an image shared with others).
media::PixelRows rowsOf(const QImage& image, std::uint8_t* pixels)
{
    const bool deep = image.format() == Kernels::kDeepFormat || image.format() == QImage::Format_RGBA64;
    const bool premultiplied = image.format() == Kernels::kDeepFormat || image.format() == Kernels::kFormat;
    return {deep ? media::PixelRows::Layout::rgba16 : media::PixelRows::Layout::bgra8, pixels,
            static_cast<int>(image.bytesPerLine()), premultiplied};
}

// The picture in a format whose pixels convertSignal() reads: as it is when
// it is one, else in its working format.
QImage readable(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return picture;
    default: return Kernels::working(picture);
    }
}

}  // namespace

QImage converted(const QImage& picture, PictureSignal from, PictureSignal to)
{
    if (from == to || picture.isNull()) return picture;
    const QImage in = readable(picture);
    QImage out(in.size(), to == PictureSignal::standard ? Kernels::kFormat : Kernels::kDeepFormat);
    media::convertSignal(from, rowsOf(in, const_cast<std::uint8_t*>(in.constBits())), to, rowsOf(out, out.bits()),
                         in.width(), in.height());
    return out;
}

QImage standardIn(const QImage& picture, PictureSignal space) { return converted(picture, PictureSignal::standard, space); }

QColor standardIn(const QColor& color, PictureSignal space)
{
    if (space == PictureSignal::standard) return color;
    const auto hlg = media::hlgOfStandard({color.redF(), color.greenF(), color.blueF()});
    const auto level = [](double v) { return static_cast<quint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
    return QColor::fromRgba64(level(hlg[0]), level(hlg[1]), level(hlg[2]), color.rgba64().alpha());
}

}  // namespace vt::WorkingSpace
