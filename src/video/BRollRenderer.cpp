/*
 * Composes one B-roll item, a still or a frame, onto the current output frame. image decodes
 * stills once and keeps them in a process-wide cache guarded by a mutex. presence turns the
 * placement's time span and entrance into a visibility from 0 to 1. compose uses that value to
 * pick full, split or picture-in-picture layout, scaled to cover with fill, then applies the
 * slide, zoom or dissolve entrance.
 */
#include "video/BRollRenderer.h"

#include "video/Kernels.h"
#include "video/effects/ColorGrader.h"

#include <QCache>
#include <QImageReader>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vt::BRollRenderer {

namespace {

// Decoded stills by path, bounded by memory (cost in kilobytes).
struct StillCache {
    std::mutex lock;
    // Costs are kilobytes, so the total budget is 1024 × 1024 KB, about 1 GiB.
    QCache<QString, QImage> images{1024 * 1024};
};

StillCache& stills()
{
    // A function-local static, created once on first use; C++ makes that initialisation
    // thread-safe.
    static StillCache cache;
    return cache;
}

QImage graded(QImage picture, const std::optional<VideoGrade>& grade, double time)
{
    // Grading is skipped when there is no grade or it is neutral.
    if (grade && !grade->isNeutral()) return ColorGrader::apply(*grade, picture, time);
    return picture;
}

QImage pictureInPicture(const QImage& content, const QImage& current, QSize size, double kenBurns,
                        const std::optional<VideoGrade>& grade, double time)
{
    const double w = size.width(), h = size.height();
    // The window is 62 % of the width, its height following the content's aspect up to 40 % of the
    // frame. Example: 1080×1920 output with 1920×1080 content gives a 670×377 box with a 28-point
    // radius.
    const double cw = 0.62 * w;
    const double ch = std::min(cw * content.height() / std::max(content.width(), 1), 0.4 * h);
    const QSize box(static_cast<int>(std::ceil(cw)), static_cast<int>(std::ceil(ch)));
    const double radius = std::min(w, h) * 28 / 1080;

    const QImage shape = Kernels::roundedRect(box, radius);
    const QImage picture = graded(fill(content, box, kenBurns), grade, time);
    const QImage window = Kernels::blendWithAlphaMask(picture, Kernels::canvas(box), shape);

    constexpr double kShadowSigma = 18;
    // The shadow canvas is padded by three sigmas on every side so the blur is not cut off.
    const int pad = static_cast<int>(std::ceil(3 * kShadowSigma));
    QImage shadow = Kernels::canvas(box + QSize(2 * pad, 2 * pad));
    Kernels::drawOver(shadow, Kernels::roundedRect(box, radius, QColor::fromRgbF(0, 0, 0, 0.45)), QPointF(pad, pad));
    shadow = Kernels::gaussianBlur(shadow, kShadowSigma, Kernels::Edges::transparent);

    const double x0 = (w - cw) / 2, y0 = 0.88 * h - ch;
    QImage out = current.copy();
    // The shadow sits 10 points above the window, which ends at 88 % of the frame height, centred
    // across.
    Kernels::drawOver(out, shadow, QTransform::fromTranslate(x0 - pad, y0 - 10 - pad));
    Kernels::drawOver(out, window, QTransform::fromTranslate(x0, y0));
    return out;
}

}  // namespace

std::optional<QImage> image(const std::string& path)
{
    const QString key = QString::fromStdString(path);
    {
        std::lock_guard guard(stills().lock);
        // Only lookups and inserts hold the lock; decoding runs unlocked, so two threads may
        // decode the same path and the later insert replaces the earlier.
        if (const QImage* hit = stills().images.object(key)) return *hit;
    }
    QImageReader reader(key);
    reader.setAutoTransform(true);
    QImage loaded = reader.read();
    // Failed reads are not cached, so a missing file is tried again on every call.
    if (loaded.isNull()) return std::nullopt;
    loaded = Kernels::working(loaded);
    std::lock_guard guard(stills().lock);
    // The cache takes ownership of the new image; its cost is at least 1 KB.
    stills().images.insert(key, new QImage(loaded), std::max<qsizetype>(1, loaded.sizeInBytes() / 1024));
    return loaded;
}

double presence(const BRollPlacement& p, double t, double frameSeconds)
{
    if (p.item.entrance == BRollEntrance::cut) return p.start <= t && t < p.end ? 1 : 0;
    if (t < p.start) return 0;
    // An item shorter than its rise starts falling at its end from where it
    // got to, rather than rising on past it and then dropping.
    const double rise = std::min((t + std::max(frameSeconds, 0.0) - p.start) * 4, 1.0);
    const double fall = t < p.end ? 1 : std::max(1 - (t - p.end) * 4, 0.0);
    return std::min(rise, fall);
}

QImage fill(const QImage& picture, QSize size, double k)
{
    const double w = std::max(picture.width(), 1), h = std::max(picture.height(), 1);
    const double tw = size.width(), th = size.height();
    // Scales to cover, then k from 0 to 1 adds up to 10 % zoom and shifts left by up to 2 % of the
    // width. Example: 4000×3000 into 1080×1920 scales by 0.64 and centres the 2560-wide result at
    // −740.
    const double s = std::max(tw / w, th / h) * (1 + 0.1 * k);
    const QTransform t =
        QTransform::fromScale(s, s) * QTransform::fromTranslate((tw - w * s) / 2 - 0.02 * tw * k, (th - h * s) / 2);
    return Kernels::warp(picture, t, size, Kernels::Edges::clamp);
}

std::pair<QImage, bool> compose(const BRollPlacement& placement, const QImage& content, const QImage& current,
                                const Speaker& speaker, double t, QSize size, const std::optional<VideoGrade>& grade,
                                double frameSeconds)
{
    const double m = presence(placement, t, frameSeconds);
    if (m <= 0) return {current, false};
    const BRoll& item = placement.item;
    // Ken Burns progress runs from 0 to 1 over the placement, with spans under 0.1 s treated as
    // 0.1 s.
    const double k = item.isImage && item.kenBurns
                         ? std::clamp((t - placement.start) / std::max(placement.end - placement.start, 0.1), 0.0, 1.0)
                         : 0.0;
    // Cubic ease: m 0.5 gives e 0.125, so most of the motion happens early.
    const double e = std::pow(1 - m, 3);
    const int w = size.width(), h = size.height();

    QImage picture;
    switch (item.layout) {
    case BRollLayout::full: picture = graded(fill(content, size, k), grade, t); break;
    case BRollLayout::split: {
        // An odd height gives the lower part the extra row.
        const int lower = h / 2;
        picture = Kernels::canvas(size, Kernels::workingFormat(current));
        Kernels::drawOver(picture, speaker(QSize(w, lower)), QPointF(0, 0));
        Kernels::drawOver(picture, graded(fill(content, QSize(w, h - lower), k), grade, t), QPointF(0, lower));
        break;
    }
    case BRollLayout::pip: picture = pictureInPicture(content, current, size, k, grade, t); break;
    }

    const bool fills = item.layout != BRollLayout::pip;
    if (item.entrance == BRollEntrance::slide && fills) {
        QImage out = current.copy();
        // Slides down from above: offset −h at m 0, none at m 1; pip skips this and dissolves
        // instead.
        Kernels::drawOver(out, picture, QPointF(0, -e * h));
        return {out, m >= 1};
    }
    if (item.entrance == BRollEntrance::zoom) {
        // Scales from 1.2 down to 1 about the point at the centre across and 62 % down.
        const double s = 1 + 0.2 * e, px = w / 2.0, py = 0.62 * h;
        picture = Kernels::warp(picture,
                                QTransform::fromTranslate(-px, -py) * QTransform::fromScale(s, s) *
                                    QTransform::fromTranslate(px, py),
                                size, Kernels::Edges::clamp);
    }
    // The flag is true only when the result fully replaces the frame: fully present and not pip.
    if (m >= 1) return {picture, fills};
    // The blend weight is 1 − e, so m 0.5 shows the item at 0.875.
    return {Kernels::dissolve(current, picture, 1 - e), false};
}

}  // namespace vt::BRollRenderer
