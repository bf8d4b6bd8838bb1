/*
 * Applies the timed looks of placed camera moves to images. forEachActive picks the moves whose
 * span contains the time and hands each, in list order, to a callback. picture() feeds each active
 * blur-in, black-and-white or glitch move the previous move's output. overlay() blends a fade or
 * flash colour over the frame the same way. Both leave the input image unchanged and return the
 * result.
 */
#include "video/LookRenderer.h"

#include "video/Kernels.h"
#include "video/MotionRenderer.h"
#include "video/Transitions.h"
#include "video/WorkingSpace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::LookRenderer {

namespace {

using Kind = MotionEffect::Kind;
using MotionRenderer::smoothstep;

// One active move: its kind, curve length D, time into it τ and strength.
struct Active {
    Kind kind;
    double length;
    double elapsed;
    double strength;
};

template <typename Visit>
void forEachActive(const std::vector<PlacedMotion>& motions, double t, Visit visit)
{
    for (const PlacedMotion& placed : motions) {
        const MotionEffect& move = placed.effect;
        // The span is half-open, so a move ending exactly at t is already inactive. The negated
        // test also skips every move when t is NaN.
        if (!(placed.start <= t && t < placed.start + move.duration)) continue;
        // Length is at least 0.05 s, so dividing elapsed time by it never divides by zero.
        visit(Active{move.kind, std::max(move.duration, 0.05), t - placed.start, move.strength});
    }
}

QImage glitch(const QImage& image, double t, double unit, double strength, QSize size)
{
    const double phi = 2 * std::numbers::pi * t;
    // The glitch shows only while sin(9.3φ) is above −0.35; otherwise the image passes through
    // untouched.
    if (!(std::sin(9.3 * phi) > -0.35)) return image;
    // Swings between 55% and 100% of unit × 18 × strength; at unit 1 and strength 1 that is 9.9 to
    // 18 pixels.
    const double amplitude = unit * 18 * strength * (0.55 + 0.45 * std::abs(std::sin(23.7 * phi)));
    QImage split = Kernels::rgbSplit(image, amplitude);
    const double h = size.height();
    // The band's bottom edge moves between 0 and the full height (y up) with t. Its height is 8%
    // of the picture.
    const QRectF band(0, (std::sin(61.3 * t) + 1) / 2 * h, size.width(), 0.08 * h);
    // The band, cut out of the split picture and moved right.
    const QRect rows(0, static_cast<int>(std::floor(h - band.bottom())), size.width(),
                     static_cast<int>(std::ceil(band.height())));
    const QImage strip = split.copy(rows);
    // The y offset turns the y-down row back into y-up, so the strip lands on its own rows,
    // shifted 2.5 × amplitude right.
    Kernels::drawOver(split, strip, QPointF(2.5 * amplitude, h - rows.y() - strip.height()));
    return split;
}

}  // namespace

QImage picture(const QImage& image, const std::vector<PlacedMotion>& motions, double t, QSize size)
{
    QImage out = image;
    // Scales pixel sizes to a 1080-pixel short side: 1920×1080 gives 1, 3840×2160 gives 2.
    const double unit = std::min(size.width(), size.height()) / 1080.0;
    forEachActive(motions, t, [&](const Active& a) {
        switch (a.kind) {
        case Kind::blurIn: {
            // Sigma eases from 36 × unit × strength down to 0. Below 0.3 the blur is skipped.
            const double sigma = (1 - smoothstep(a.elapsed / a.length)) * unit * 36 * a.strength;
            if (sigma > 0.3) out = Kernels::gaussianBlur(out, sigma, Kernels::Edges::clamp);
            break;
        }
        case Kind::blackWhite: {
            // Ramps in over the first 0.15 s and out over the last; with length 1 and elapsed
            // 0.05, c is 1/3.
            const double c = std::clamp(std::min(a.elapsed / 0.15, (a.length - a.elapsed) / 0.15), 0.0, 1.0);
            // colorControls edits in place, so a deep copy keeps the caller's image as it was.
            out = out.copy();
            Kernels::colorControls(out, 1 - std::min(a.strength, 1.0) * c, 0);
            break;
        }
        case Kind::glitch: out = glitch(out, t, unit, a.strength, size); break;
        default: break;
        }
    });
    return out;
}

QImage overlay(const QImage& frame, const std::vector<PlacedMotion>& motions, double t, QSize, media::PictureSignal space)
{
    QImage out = frame;
    forEachActive(motions, t, [&](const Active& a) {
        const double p = a.elapsed / a.length;
        double alpha = 0;
        QColor color = Qt::black;
        switch (a.kind) {
        case Kind::flash:
            color = Qt::white;
            // Rises linearly over the first 12% of the move, then falls quadratically. At p = 0.56
            // the curve is 0.25, times min(0.9 × strength, 1).
            alpha = (p < 0.12 ? p / 0.12 : std::pow(1 - (p - 0.12) / 0.88, 2)) * std::min(a.strength * 0.9, 1.0);
            break;
        case Kind::fadeOut: alpha = smoothstep(p); break;
        case Kind::fadeIn: alpha = 1 - smoothstep(p); break;
        default: return;
        }
        // Near-invisible covers are skipped, which also spares the copy.
        if (alpha <= 0.001) return;
        color = WorkingSpace::standardIn(color, space);
        color.setAlphaF(static_cast<float>(std::min(alpha, 1.0)));
        out = out.copy();
        Kernels::fillOver(out, color);
    });
    return out;
}

}  // namespace vt::LookRenderer
