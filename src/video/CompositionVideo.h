#pragma once
// The per-frame side of playback and export: for an output time it picks the
// clip and its source frame through the cut, turns the frame upright, gathers
// the frames of the video B-rolls, and has the frame compositor draw the
// picture from one copy of the render snapshot. Decoding happens here, at
// composition time, track by track. Not thread-safe: one per rendering
// thread (each decodes with its own readers); they share only the render
// state, whose lock is held just for the copy.

#include "video/CompositionBuilder.h"
#include "video/CompositionFrames.h"
#include "video/Compositor.h"
#include "video/RenderSnapshot.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

namespace vt {

namespace CompositionPicture {

// `frame`, as stored (at any scale), turned upright by the quarter turns of
// the preferred transform of a track of `info`.
QImage orient(const QImage& frame, const SourceVideoInfo& info);

// The upright size of a clip's picture (the preferred transform applied to
// its natural size).
QSize uprightSize(const SourceVideoInfo& info);

}  // namespace CompositionPicture

class CompositionVideo {
public:
    // `decodeEdge` bounds the longer side of decoded source pictures (0: as
    // stored); the preview decodes no larger than it shows. HDR sources are
    // read for the state's space as it stands now: a later snapshot in
    // another space still gets right pictures, converted once more.
    CompositionVideo(std::shared_ptr<const Composition> composition, std::vector<ClipTrack> clips, std::shared_ptr<RenderState> state,
                     int decodeEdge = 0);

    // The composed frame at an output time, at the snapshot's render size
    // or, given a `box` it does not fit in, at that size fitted within the
    // box (aspect kept): drawn at the smaller size, not scaled down after.
    // The sources are read at `pace`.
    QImage frame(double outputTime, QSize box = {}, media::ReadPace pace = media::ReadPace::exact);

    // frame() in two steps, so that frames can be composed in parallel:
    // read() takes what one frame needs from the sources (decoding, on this
    // object's thread), compose() draws it on any thread, at the same time as
    // other frames, and gives exactly frame()'s picture.
    struct Sources {
        double outputTime = 0;
        std::shared_ptr<const RenderSnapshot> snapshot;
        QImage upright;  // the clip's picture, or black: upright once `turn` is made
        media::PictureSignal uprightSignal = media::PictureSignal::standard;
        // How the picture is stored, while it is still to be turned upright:
        // turned when composed, on the composing thread, as turning a large
        // picture costs as much as reading it.
        std::optional<SourceVideoInfo> turn;
        Compositor::BRollFrames broll;  // in the snapshot's space
        std::optional<Uuid> clipID;
    };
    Sources read(double outputTime, media::ReadPace pace = media::ReadPace::exact);
    // Sources handed over (moved in) are drawn on in place, not copied.
    static QImage compose(Sources sources, QSize size = {});

    struct Picked {
        QImage frame;  // as stored and decoded
        const ClipTrack* clip = nullptr;
        media::PictureSignal signal = media::PictureSignal::standard;  // what the frame's values mean
    };
    // The clip whose source time the cut maps `outputTime` to (the latest
    // that has begun, 0.1 ms tolerance; else the first) and its frame; when
    // its track has none there, the first other clip's track that has one;
    // else the chosen clip's last picture before that time.
    std::optional<Picked> pick(double outputTime, const EditPlan& plan, media::ReadPace pace = media::ReadPace::exact);

private:
    std::shared_ptr<const RenderSnapshot> drawnWithin(std::shared_ptr<const RenderSnapshot> snap, QSize box);

    std::shared_ptr<RenderState> state_;
    std::vector<ClipTrack> clips_;  // by start
    CompositionFrames frames_;
    // The last snapshot drawn within a smaller box, and its copy at that size.
    std::shared_ptr<const RenderSnapshot> sizedFrom_;
    std::shared_ptr<const RenderSnapshot> sized_;
    QSize sizedBox_;
};

}  // namespace vt
