#include "video/CompositionFrames.h"

#include "platform/media/MediaError.h"
#include "platform/media/VideoFrameReader.h"
#include "video/WorkingSpace.h"

namespace vt {

CompositionFrames::CompositionFrames(std::shared_ptr<const Composition> composition, int maxWidth, int maxHeight,
                                     media::HighRange highRange)
    : composition_(std::move(composition)), maxWidth_(maxWidth), maxHeight_(maxHeight), highRange_(highRange)
{
}

CompositionFrames::~CompositionFrames() = default;

namespace {

// The image takes the decoded pixels over instead of copying them. An opaque
// picture is the same bytes premultiplied, which is the form the compositor
// works in, so it is not converted again there.
CompositionFrames::Decoded decodedOf(media::VideoFrame picture)
{
    auto* pixels = new media::PictureBytes(std::move(picture.pixels));
    QImage::Format format = picture.opaque ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    if (picture.deep) format = picture.opaque ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
    return {QImage(pixels->data(), picture.width, picture.height, picture.bytesPerLine, format,
                   [](void* owned) { delete static_cast<media::PictureBytes*>(owned); }, pixels),
            picture.signal};
}

// Frames last at least this long (240 per second), so this much before a
// segment's end lies within its last frame.
constexpr double withinLastFrame = 0.001;

}  // namespace

const CompositionTrack* CompositionFrames::pictureTrack(std::int32_t trackID) const
{
    const CompositionTrack* track = composition_->track(trackID);
    return track && track->kind == TrackKind::video ? track : nullptr;
}

std::optional<QImage> CompositionFrames::frame(std::int32_t trackID, double outputTime, media::PictureSignal space,
                                                media::ReadPace pace)
{
    auto picture = decoded(trackID, outputTime, pace);
    if (!picture) return std::nullopt;
    return WorkingSpace::converted(picture->image, picture->signal, space);
}

std::optional<CompositionFrames::Decoded> CompositionFrames::decoded(std::int32_t trackID, double outputTime,
                                                                     media::ReadPace pace)
{
    const CompositionTrack* track = pictureTrack(trackID);
    const CompositionSegment* segment = track ? track->segmentAt(outputTime) : nullptr;
    if (!segment) return std::nullopt;
    media::VideoFrameReader* source = reader(trackID, segment->file);
    if (!source) return std::nullopt;
    auto picture = source->frameAt(segment->sourceStart.seconds() + (outputTime - segment->outputStart.seconds()), 0, pace);
    if (!picture) return std::nullopt;
    return decodedOf(std::move(*picture));
}

std::optional<CompositionFrames::Decoded> CompositionFrames::heldFrame(std::int32_t trackID, double outputTime,
                                                                       media::ReadPace pace)
{
    const CompositionTrack* track = pictureTrack(trackID);
    if (!track) return std::nullopt;
    const CompositionSegment* latest = nullptr;
    for (const CompositionSegment& s : track->segments)
        if (s.outputStart.seconds() <= outputTime && (!latest || s.outputStart.seconds() > latest->outputStart.seconds()))
            latest = &s;
    if (!latest) return std::nullopt;
    const double start = latest->sourceStart.seconds(), end = start + latest->duration.seconds();
    const double wanted = start + (outputTime - latest->outputStart.seconds());
    if (wanted < end) return pictureBefore(trackID, *latest, wanted, pace);
    // Past the media every picture asks for the same one, and decoding it
    // means seeking back: it is kept.
    const auto key = std::make_pair(trackID, latest);
    if (const auto kept = held_.find(key); kept != held_.end()) return kept->second;
    return held_[key] = pictureBefore(trackID, *latest, end, media::ReadPace::exact);
}

std::optional<CompositionFrames::Decoded> CompositionFrames::pictureBefore(std::int32_t trackID, const CompositionSegment& segment,
                                                                          double sourceTime, media::ReadPace pace)
{
    media::VideoFrameReader* source = reader(trackID, segment.file);
    if (!source) return std::nullopt;
    // A stream's stated length can run past the end of its last frame (a
    // last packet without a duration, an edit list), and a damaged picture
    // has none: the reader is asked further back, up to a second, for one.
    const double start = segment.sourceStart.seconds();
    for (const double back : {withinLastFrame, 0.05, 0.25, 1.0}) {
        if (auto picture = source->frameAt(std::max(sourceTime - back, start), 0, pace)) return decodedOf(std::move(*picture));
        if (sourceTime - back <= start) break;
    }
    return std::nullopt;
}

media::VideoFrameReader* CompositionFrames::reader(std::int32_t trackID, const std::filesystem::path& file)
{
    const auto key = std::make_pair(trackID, file);
    if (auto found = readers_.find(key); found != readers_.end()) return found->second.get();
    std::unique_ptr<media::VideoFrameReader> opened;
    try {
        opened = std::make_unique<media::VideoFrameReader>(file, maxWidth_, maxHeight_, highRange_);
    } catch (const media::MediaError&) {
    }
    return (readers_[key] = std::move(opened)).get();
}

}  // namespace vt
