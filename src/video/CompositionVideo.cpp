#include "video/CompositionVideo.h"

#include "video/Compositor.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vt {

namespace CompositionPicture {

namespace {

// Clockwise degrees that the preferred transform turns a picture by.
int quarterTurns(const AffineTransform& t)
{
    if (t.a == 0 && t.b == 1 && t.c == -1 && t.d == 0) return 90;
    if (t.a == 0 && t.b == -1 && t.c == 1 && t.d == 0) return 270;
    if (t.a == -1 && t.d == -1) return 180;
    return 0;
}

}  // namespace

QSize uprightSize(const SourceVideoInfo& info)
{
    const AffineTransform& t = info.transform;
    const double w = std::abs(t.a * info.naturalWidth + t.c * info.naturalHeight);
    const double h = std::abs(t.b * info.naturalWidth + t.d * info.naturalHeight);
    return {int(std::lround(w)), int(std::lround(h))};
}

QImage orient(const QImage& frame, const SourceVideoInfo& info)
{
    if (frame.isNull()) return frame;
    // The readers give pictures as stored, so the tagged turn is always made:
    // the shape cannot tell whether it is needed, as a half turn or a square
    // picture keeps its shape.
    const int turns = quarterTurns(info.transform);
    return turns == 0 ? frame : frame.transformed(QTransform().rotate(turns));
}

}  // namespace CompositionPicture

namespace {

// Frames composed in standard range take HDR pictures into it as they are
// read, straight from the decoder's planes: then the picture is turned and
// framed in 8 bits, where a deep one costs twice the bytes at every step.
// HLG frames take them as coded.
media::HighRange highRangeFor(const RenderState& state)
{
    return state.load()->space == media::PictureSignal::standard ? media::HighRange::toStandard : media::HighRange::kept;
}

constexpr double beginTolerance = 0.0001;
constexpr double brollLead = 0.1;
constexpr double brollTail = 0.4;

}  // namespace

CompositionVideo::CompositionVideo(std::shared_ptr<const Composition> composition, std::vector<ClipTrack> clips,
                                   std::shared_ptr<RenderState> state, int decodeEdge)
    : state_(std::move(state)), clips_(std::move(clips)), frames_(std::move(composition), decodeEdge, decodeEdge, highRangeFor(*state_))
{
    std::stable_sort(clips_.begin(), clips_.end(), [](const ClipTrack& a, const ClipTrack& b) { return a.start < b.start; });
}

std::optional<CompositionVideo::Picked> CompositionVideo::pick(double outputTime, const EditPlan& plan, media::ReadPace pace)
{
    if (clips_.empty()) return std::nullopt;
    const double source = plan.sourceTime(outputTime);
    const ClipTrack* chosen = &clips_.front();
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it)
        if (it->start <= source + beginTolerance) {
            chosen = &*it;
            break;
        }
    if (auto picture = frames_.decoded(chosen->trackID, outputTime, pace)) return Picked{std::move(picture->image), chosen, picture->signal};
    for (const ClipTrack& clip : clips_) {
        if (clip.trackID == chosen->trackID) continue;
        if (auto picture = frames_.decoded(clip.trackID, outputTime, pace)) return Picked{std::move(picture->image), &clip, picture->signal};
    }
    // Past the end of the clip's picture, where its sound runs on (phones
    // often record a little more sound than picture), or over a picture
    // that cannot be read: its last picture holds rather than black.
    if (auto held = frames_.heldFrame(chosen->trackID, outputTime, pace)) return Picked{std::move(held->image), chosen, held->signal};
    return std::nullopt;
}

QImage CompositionVideo::frame(double outputTime, QSize box, media::ReadPace pace)
{
    Sources sources = read(outputTime, pace);
    sources.snapshot = drawnWithin(std::move(sources.snapshot), box);
    return compose(std::move(sources));
}

// Every stage of the compositor scales with the render size, so a frame for
// a small screen is drawn small from the start. The resized copy is kept
// while the state holds the same snapshot: a frame does not copy every word
// and caption line again.
std::shared_ptr<const RenderSnapshot> CompositionVideo::drawnWithin(std::shared_ptr<const RenderSnapshot> snap, QSize box)
{
    const QSize full = Compositor::frameSize(*snap);
    if (box.isEmpty() || (full.width() <= box.width() && full.height() <= box.height())) return snap;
    if (snap != sizedFrom_ || box != sizedBox_) {
        const QSize fitted = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        auto copy = std::make_shared<RenderSnapshot>(*snap);
        copy->renderSize = {double(fitted.width()), double(fitted.height())};
        sized_ = std::move(copy);
        sizedFrom_ = std::move(snap);
        sizedBox_ = box;
    }
    return sized_;
}

CompositionVideo::Sources CompositionVideo::read(double outputTime, media::ReadPace pace)
{
    Sources sources;
    sources.outputTime = outputTime;
    sources.snapshot = state_->load();
    const RenderSnapshot& snap = *sources.snapshot;
    const auto picked = pick(outputTime, snap.plan, pace);
    const ClipTrack* clip = picked ? picked->clip : (clips_.empty() ? nullptr : &clips_.front());
    if (clip) sources.clipID = clip->id;

    if (picked) {
        // Turned upright when composed, on the composing thread; an HDR
        // picture not yet in the frame's space (an HLG frame's) is brought
        // into it there too, once framed.
        sources.upright = picked->frame;
        sources.turn = clip->info;
        sources.uprightSignal = picked->signal;
    } else {
        // No picture at this time: black of the clip's upright size, so the
        // frame is still framed as usual and captions are still drawn.
        const QSize black = clip ? CompositionPicture::uprightSize(clip->info) : Compositor::frameSize(snap);
        sources.upright = QImage(black.isEmpty() ? Compositor::frameSize(snap) : black, QImage::Format_ARGB32_Premultiplied);
        sources.upright.fill(Qt::black);
    }

    for (const BRollPlacement& p : snap.broll) {
        if (!p.trackID || !p.source || outputTime < p.start - brollLead || outputTime > p.end + brollTail) continue;
        if (auto image = frames_.frame(*p.trackID, outputTime, snap.space, pace))
            sources.broll[p.item.id] = CompositionPicture::orient(*image, *p.source);
    }
    return sources;
}

QImage CompositionVideo::compose(Sources sources, QSize size)
{
    if (sources.turn) sources.upright = CompositionPicture::orient(std::exchange(sources.upright, {}), *sources.turn);
    QImage image = Compositor::render(std::move(sources.upright), sources.outputTime, *sources.snapshot, sources.broll,
                                      sources.clipID, sources.uprightSignal);
    if (size.isEmpty() || size == image.size()) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vt
