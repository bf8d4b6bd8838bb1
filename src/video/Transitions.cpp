/*
 * Applies a short effect around each cut for one composed frame. It finds the signed distance from
 * the output time to the nearest cut and reshapes the frame while that distance is inside the
 * chosen transition's window; otherwise the frame comes back unchanged. Pixel amounts scale with
 * the frame's short side relative to 1080.
 */
#include "video/Transitions.h"

#include "video/Kernels.h"
#include "video/WorkingSpace.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace vt::Transitions {

// The first segment's start is not a cut, so the search begins at the second. The result is
// positive after a cut and negative before it. With cuts at 2 and 5 and t = 3.6, the distances are
// 1.6 and -1.4, so -1.4 is returned; on a tie the earlier cut is kept.
std::optional<double> nearestCut(double t, const EditPlan& plan)
{
    if (plan.segments.size() < 2) return std::nullopt;
    double d = t - plan.segments[1].outputStart;
    for (std::size_t i = 2; i < plan.segments.size(); ++i) {
        const double candidate = t - plan.segments[i].outputStart;
        if (std::abs(candidate) < std::abs(d)) d = candidate;
    }
    return d;
}

QImage zoom(const QImage& image, double scale)
{
    // The zoom pivots at the horizontal centre, 62% of the way down.
    const double px = image.width() / 2.0, py = 0.62 * image.height();
    const QTransform t = QTransform::fromTranslate(-px, -py) * QTransform::fromScale(scale, scale) *
                         QTransform::fromTranslate(px, py);
    return Kernels::warp(image, t, image.size(), Kernels::Edges::clamp);
}

QImage apply(CutTransition transition, const QImage& frame, double t, const EditPlan& plan, QSize size,
             media::PictureSignal space)
{
    if (transition == CutTransition::none || transition == CutTransition::zoomPunch) return frame;
    const auto cut = nearestCut(t, plan);
    if (!cut) return frame;
    const double d = *cut;
    // For example, 1080×1920 gives 1 and 540×960 gives 0.5.
    const double unit = std::min(size.width(), size.height()) / 1080.0;
    switch (transition) {
    case CutTransition::zoomIn:
        // Only after the cut: d = 0 scales by 1.16, easing cubically to 1 at 0.35 s.
        if (d >= 0 && d < 0.35) return zoom(frame, 1 + 0.16 * std::pow(1 - d / 0.35, 3));
        return frame;
    case CutTransition::flash:
    case CutTransition::dipBlack: {
        // Rises from 0 at 0.1 s before the cut to 1 at the cut, then falls to 0 at 0.22 s after
        // it; d = -0.05 and d = 0.11 both give 0.5.
        const double k = d < 0 ? 1 + d / 0.1 : 1 - d / 0.22;
        if (k <= 0) return frame;
        // Paints onto a copy, leaving the caller's frame untouched.
        QImage out = frame.copy();
        Kernels::fillOver(out, transition == CutTransition::flash
                                   ? WorkingSpace::standardIn(QColor::fromRgbF(1, 1, 1, float(0.85 * k)), space)
                                   : QColor::fromRgbF(0, 0, 0, float(std::min(k, 1.0))));
        return out;
    }
    case CutTransition::whip: {
        if (std::abs(d) >= 0.12) return frame;
        const double k = std::pow(1 - std::abs(d) / 0.12, 2);
        // The shift points away from the cut: at d = 0 it is k = 1, moving right by 0.45 of the
        // width.
        const double dx = (d < 0 ? -1 : 1) * k * 0.45 * frame.width();
        const QImage moved =
            Kernels::warp(frame, QTransform::fromTranslate(dx, 0), frame.size(), Kernels::Edges::clamp);
        return Kernels::motionBlurX(moved, unit * 70 * k);
    }
    case CutTransition::glitch:
        if (std::abs(d) >= 0.1) return frame;
        // The split peaks at the cut; d = 0.05 at unit 1 gives 8.
        return Kernels::rgbSplit(frame, unit * 16 * (1 - std::abs(d) / 0.1));
    default: return frame;
    }
}

}  // namespace vt::Transitions
