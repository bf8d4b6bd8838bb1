#include "platform/media/VideoFile.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/FileLength.h"
#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt::media {
namespace {

// Seeking costs a keyframe's worth of decoding; decoding forward is cheaper
// for a gap shorter than this.
constexpr double kSeekGap = 3.0;

// A picture this many frames or more from every requested time is never the
// one nearest any of them, so one that nothing refers to need not be
// decoded. (A packet is judged by its own display time, so B-frames'
// reordering does not matter; the margin covers frames of uneven length.)
constexpr double kUnseenFrames = 2.0;

int clockwiseRotation(const AVStream* stream)
{
    const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    // The matrix holds the counter-clockwise angle of the display transform.
    const double degrees = -av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    if (std::isnan(degrees)) return 0;
    const int quarter = static_cast<int>(std::lround(degrees / 90.0));
    return ((quarter % 4) + 4) % 4 * 90;
}

// Rows `bytesPerLine` apart, turned clockwise by `rotation` into a picture
// of its own.
Picture rotated(const std::uint8_t* rows, int bytesPerLine, int width, int height, int rotation)
{
    Picture out;
    const bool swap = rotation == 90 || rotation == 270;
    out.width = swap ? height : width;
    out.height = swap ? width : height;
    out.bgra.resize(static_cast<std::size_t>(width) * height * 4);
    if (rotation == 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(out.bgra.data() + static_cast<std::size_t>(y) * width * 4, rows + static_cast<std::ptrdiff_t>(y) * bytesPerLine,
                        static_cast<std::size_t>(width) * 4);
        return out;
    }
    auto* dst = reinterpret_cast<std::uint32_t*>(out.bgra.data());
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            int ox = x, oy = y;
            if (rotation == 90) { ox = height - 1 - y; oy = x; }
            else if (rotation == 180) { ox = width - 1 - x; oy = height - 1 - y; }
            else if (rotation == 270) { ox = y; oy = width - 1 - x; }
            dst[oy * out.width + ox] = src[x];
        }
    }
    return out;
}

}  // namespace

struct VideoFile::Impl {
    std::filesystem::path file;
    ff::InputPtr input;
    int streamIndex = -1;
    ff::CodecPtr decoder;
    ff::FrameConverter converter{SWS_AREA, ff::ColourRounding::exact};
    std::vector<std::uint8_t> rows;  // the converted picture, before it is turned
    ff::FramePtr current = ff::makeFrame();  // the latest decoded frame
    bool hasCurrent = false;
    double currentTime = 0;
    ff::FramePtr previous = ff::makeFrame();  // the frame decoded before it
    bool hasPrevious = false;
    double previousTime = 0;
    bool ended = false;
    // While frames() runs: the times it still looks for, and how near one of
    // them a picture must be shown to be decoded whatever it is.
    const std::vector<double>* wanted = nullptr;
    std::size_t wantedFrom = 0;
    double margin = 0;
    std::size_t decoded = 0;

    const AVStream* stream() const { return input->streams[streamIndex]; }

    double seconds(std::int64_t pts) const
    {
        const AVStream* s = stream();
        const std::int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return static_cast<double>(pts - start) * av_q2d(s->time_base);
    }

    // Decodes the next frame into `current`; false at the end of the stream.
    bool decodeNext()
    {
        if (ended) return false;
        if (hasCurrent) {
            av_frame_unref(previous.get());
            av_frame_move_ref(previous.get(), current.get());
            hasPrevious = true;
            previousTime = currentTime;
            hasCurrent = false;
        }
        ff::PacketPtr packet = ff::makePacket();
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), current.get());
            if (got == 0) {
                ++decoded;
                const std::int64_t pts = current->best_effort_timestamp;
                currentTime = pts == AV_NOPTS_VALUE ? currentTime : seconds(pts);
                hasCurrent = true;
                return true;
            }
            if (got == AVERROR_EOF) {
                ended = true;
                hasCurrent = false;
                return false;
            }
            if (got != AVERROR(EAGAIN)) ff::check(got, "Couldn't decode the video");
            const int read = av_read_frame(input.get(), packet.get());
            if (read < 0) {
                avcodec_send_packet(decoder.get(), nullptr);  // drain
                continue;
            }
            if (packet->stream_index == streamIndex) {
                // Read per packet as it is sent, also by the decoder's threads.
                const bool unseen = packet->pts != AV_NOPTS_VALUE && farFromWanted(seconds(packet->pts));
                decoder->skip_frame = unseen ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                const int sent = avcodec_send_packet(decoder.get(), packet.get());
                // A damaged packet loses its frame, not the file.
                if (sent < 0 && sent != AVERROR(EAGAIN)) { av_packet_unref(packet.get()); continue; }
            }
            av_packet_unref(packet.get());
        }
    }

    // No time still looked for lies within the margin of `time`. The decoder
    // takes packets some frames ahead of the one it gives out, so a packet
    // may belong to a later time than the one being looked for.
    bool farFromWanted(double time) const
    {
        if (!wanted) return false;
        for (std::size_t k = wantedFrom; k < wanted->size() && (*wanted)[k] - margin <= time; ++k)
            if (time <= (*wanted)[k] + margin) return false;
        return true;
    }

    void seek(double time)
    {
        const AVStream* s = stream();
        const std::int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        const auto target = start + static_cast<std::int64_t>(std::max(0.0, time) / av_q2d(s->time_base));
        if (av_seek_frame(input.get(), streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(decoder.get());
            hasCurrent = false;
            hasPrevious = false;
            ended = false;
        }
    }

    Picture convert(const AVFrame* f, int maxSide)
    {
        const int shownWidth = ff::displayedWidth(f->width, sampleAspect());
        double scale = 1;
        if (maxSide > 0) scale = std::min(1.0, static_cast<double>(maxSide) / std::max(shownWidth, f->height));
        const int width = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(f->height * scale)));
        const auto layout = ff::FrameConverter::layoutOf(f, width, false);
        rows.resize(static_cast<std::size_t>(layout.bytesPerLine) * height);
        converter.convert(f, layout, width, height, rows.data());
        return rotated(rows.data(), layout.bytesPerLine, width, height, clockwiseRotation(stream()));
    }

    AVRational sampleAspect() const { return ff::sampleAspect(input.get(), input->streams[streamIndex]); }
};

VideoFile::VideoFile(const std::filesystem::path& file) : impl_(std::make_unique<Impl>())
{
    impl_->file = file;
    impl_->input = ff::openInput(file.string());
    impl_->streamIndex = ff::bestVideoStream(impl_->input.get());
}

VideoFile::~VideoFile() = default;

bool VideoFile::hasVideo() const { return impl_->streamIndex >= 0; }

VideoFacts VideoFile::facts() const
{
    VideoFacts facts;
    try {
        // Read on an input of its own: this one stays where frames() reads.
        facts.duration = ff::lengthOf(ff::openInput(impl_->file.string()).get()).held;
    } catch (const MediaError&) {
        if (impl_->input->duration != AV_NOPTS_VALUE && impl_->input->duration > 0)
            facts.duration = static_cast<double>(impl_->input->duration) / AV_TIME_BASE;
    }
    if (!hasVideo()) return facts;
    const AVStream* s = impl_->stream();
    facts.width = ff::displayedWidth(s->codecpar->width, impl_->sampleAspect());
    facts.height = s->codecpar->height;
    facts.rotation = clockwiseRotation(s);
    if (const double rate = ff::nominalRate(s); rate > 0) facts.fps = rate;
    if (facts.duration == 0 && s->duration != AV_NOPTS_VALUE)
        facts.duration = static_cast<double>(s->duration) * av_q2d(s->time_base);
    const AVColorTransferCharacteristic trc = s->codecpar->color_trc;
    facts.isHDR = trc == AVCOL_TRC_SMPTE2084 || trc == AVCOL_TRC_ARIB_STD_B67;
    return facts;
}

void VideoFile::frames(const std::vector<double>& times, int maxSide, double tolerance, const Delivery& deliver,
                       const CancelToken& cancel)
{
    if (!hasVideo()) {
        for (std::size_t i = 0; i < times.size(); ++i) deliver(i, std::nullopt);
        return;
    }
    Impl& d = *impl_;
    if (!d.decoder) d.decoder = ff::openVideoDecoder(d.stream());
    d.wanted = &times;
    // The stated rate alone: facts() would read the file's end again.
    const double rate = ff::nominalRate(d.stream());
    d.margin = kUnseenFrames / (rate > 0 ? rate : VideoFacts{}.fps);
    struct Forget {
        Impl& d;
        ~Forget() { d.wanted = nullptr; }
    } forget{d};
    for (std::size_t i = 0; i < times.size(); ++i) {
        cancel.throwIfCancelled();
        const double from = times[i] - tolerance;
        const double until = times[i] + tolerance;
        d.wantedFrom = i;
        std::optional<Picture> picture;
        try {
            const bool behind = d.hasCurrent ? from - d.currentTime > kSeekGap : (!d.ended && from > kSeekGap);
            if (behind) d.seek(from);
            while (!d.ended && (!d.hasCurrent || d.currentTime < times[i])) d.decodeNext();
            // The frame shown nearest the time: the last one before it or the first one at or after it.
            const bool before = d.hasPrevious && d.previousTime >= from && d.previousTime < times[i];
            const bool after = d.hasCurrent && d.currentTime >= times[i] && d.currentTime <= until;
            if (before && (!after || times[i] - d.previousTime < d.currentTime - times[i])) picture = d.convert(d.previous.get(), maxSide);
            else if (after) picture = d.convert(d.current.get(), maxSide);
        } catch (const MediaError&) {
            picture.reset();
        }
        deliver(i, std::move(picture));
    }
}

VideoFile::Effort VideoFile::effort() const
{
    return {impl_->decoded, impl_->decoder ? impl_->decoder->thread_count : 0};
}

}  // namespace vt::media
