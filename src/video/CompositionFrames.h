#pragma once
// Per-track picture decoding at composition time: the stored picture of a
// picture track at an output time, found through the track's edit list and
// decoded frame-exactly. What the frame compositor asks for a clip or B-roll
// track. Not thread-safe: one per rendering thread.

#include "platform/media/PictureSignal.h"
#include "platform/media/VideoFrameReader.h"
#include "video/Composition.h"

#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace vt {


class CompositionFrames {
public:
    // Pictures are scaled down within maxWidth × maxHeight (0 × 0: stored
    // size). HDR ones come deep in their own signal, or, for frames
    // composed in standard range, already brought into it.
    explicit CompositionFrames(std::shared_ptr<const Composition> composition, int maxWidth = 0, int maxHeight = 0,
                               media::HighRange highRange = media::HighRange::kept);
    ~CompositionFrames();
    CompositionFrames(const CompositionFrames&) = delete;
    CompositionFrames& operator=(const CompositionFrames&) = delete;

    // The picture (as stored, not turned upright) of a track at an output
    // time, read at `pace` and as decoded: standard range, or an HDR picture
    // as the constructor says. Nothing in a gap of the track, past its media, or for a file
    // that cannot be read.
    struct Decoded {
        QImage image;
        media::PictureSignal signal = media::PictureSignal::standard;
    };
    std::optional<Decoded> decoded(std::int32_t trackID, double outputTime,
                                   media::ReadPace pace = media::ReadPace::exact);
    // The same picture in the colour space `space` (deep for HLG).
    std::optional<QImage> frame(std::int32_t trackID, double outputTime,
                                media::PictureSignal space = media::PictureSignal::standard,
                                media::ReadPace pace = media::ReadPace::exact);
    // What a track holds where decoded() has nothing: past its media, where
    // the sound laid beside it runs on, the last picture (as stored) of its
    // latest segment that began before; inside a segment, the last picture
    // up to a second before the time, read at `pace`. Nothing before its first segment or
    // for a file that cannot be read.
    std::optional<Decoded> heldFrame(std::int32_t trackID, double outputTime, media::ReadPace pace = media::ReadPace::exact);

private:
    const CompositionTrack* pictureTrack(std::int32_t trackID) const;
    std::optional<Decoded> pictureBefore(std::int32_t trackID, const CompositionSegment& segment, double sourceTime,
                                         media::ReadPace pace);
    media::VideoFrameReader* reader(std::int32_t trackID, const std::filesystem::path& file);

    std::shared_ptr<const Composition> composition_;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    media::HighRange highRange_;
    std::map<std::pair<std::int32_t, std::filesystem::path>, std::unique_ptr<media::VideoFrameReader>> readers_;
    // The pictures held past each track's segments (none where none could
    // be read).
    std::map<std::pair<std::int32_t, const CompositionSegment*>, std::optional<Decoded>> held_;
};

}  // namespace vt
