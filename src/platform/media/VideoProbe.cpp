/*
 * Opens a media file and reports on the video track a player would show: its displayed size after
 * the sample aspect stretch, its clockwise display rotation, nominal rate, lengths and whether its
 * transfer is PQ or HLG. A separate entry opens the file again to find where its audio track ends.
 */
#include "platform/media/VideoProbe.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/FileLength.h"
#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>

namespace vt::media {

namespace {

// The display matrix turns the picture counter-clockwise; we count clockwise
// quarter turns, the way a phone's portrait recording is tagged (90).
int clockwiseRotation(const AVStream* s)
{
    const uint8_t* matrix = av_stream_get_side_data(s, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(counterClockwise)) return 0;
    // Negating turns the counter-clockwise angle into clockwise quarters: a matrix reading -90
    // gives lround(1) = 1, so 90.
    const long quarter = std::lround(-counterClockwise / 90.0);
    // Adding 4 before the second modulo keeps negative quarters in 0..3: -1 gives 3, so 270.
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

}  // namespace

std::optional<VideoTrackFacts> probeVideo(const std::filesystem::path& file)
{
    ff::InputPtr input = ff::openInput(file.string());
    const int index = ff::bestVideoStream(input.get());
    // A readable file without video yields nothing, not an error.
    if (index < 0) return std::nullopt;
    AVStream* s = input->streams[index];
    VideoTrackFacts facts;
    facts.width = ff::displayedWidth(s->codecpar->width, ff::sampleAspect(input.get(), s));
    facts.height = s->codecpar->height;
    facts.rotation = clockwiseRotation(s);
    facts.nominalFrameRate = ff::nominalRate(s);
    const ff::FileLength length = ff::lengthOf(input.get());
    facts.fileDuration = length.held;
    // The stated length is filled only when the file ends clearly early.
    if (length.endsEarly()) facts.statedDuration = length.stated;
    facts.trackEnd = length.streamEnd(input.get(), index);
    const AVColorTransferCharacteristic trc = s->codecpar->color_trc;
    facts.isHDR = trc == AVCOL_TRC_SMPTE2084 || trc == AVCOL_TRC_ARIB_STD_B67;
    return facts;
}

std::optional<double> audioTrackEnd(const std::filesystem::path& file)
{
    try {
        ff::InputPtr input = ff::openInput(file.string());
        const int index = ff::bestAudioStream(input.get());
        if (index < 0) return std::nullopt;
        return ff::lengthOf(input.get()).streamEnd(input.get(), index);
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

}  // namespace vt::media
