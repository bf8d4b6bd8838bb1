#include "platform/media/VideoFrameReader.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>

namespace vt::media {

namespace {

constexpr double unknown = -1e300;

}  // namespace

struct VideoFrameReader::Impl {
    explicit Impl(ff::ColourRounding rounding) : converter(SWS_BILINEAR, rounding) {}

    ff::InputPtr input;
    ff::CodecPtr decoder;
    ff::FrameConverter converter;
    ff::PacketPtr packet = ff::makePacket();
    ff::FramePtr shown = ff::makeFrame();  // the last frame handed out or passed over
    ff::FramePtr ahead = ff::makeFrame();  // decoded, starts after the last request
    ff::FramePtr scratch = ff::makeFrame();
    int stream = -1;
    AVRational timeBase{1, 1};
    double frameDuration = 1.0 / 30;
    // A keyframe's display time minus its time in the container's index,
    // in time-base ticks. MP4 and MOV index decode times, and with B-frames
    // a keyframe shows a few frames after it is decoded; other containers
    // index display times (0). Learned from each keyframe read.
    int64_t indexShift = 0;
    double firstTime = 0;  // where the track starts showing
    double wanted = unknown;  // the earliest time a frame being decoded may be shown for
    ReadPace pace = ReadPace::exact;
    double skippedUntil = unknown;  // the end of the last frame a catch-up may have left undecoded
    int maxWidth = 0;
    int maxHeight = 0;
    HighRange highRange = HighRange::toStandard;
    AVRational sampleAspect{1, 1};
    Work work;
    bool hasShown = false;
    bool hasAhead = false;
    bool inputDone = false;
    bool decoderDone = false;

    void open(const std::filesystem::path& file)
    {
        input = ff::openInput(file.string());
        stream = ff::bestVideoStream(input.get());
        if (stream < 0) throw MediaError("The file has no video track.");
        for (unsigned i = 0; i < input->nb_streams; ++i)
            if (static_cast<int>(i) != stream) input->streams[i]->discard = AVDISCARD_ALL;
        const AVStream* s = input->streams[stream];
        timeBase = s->time_base;
        sampleAspect = ff::sampleAspect(input.get(), input->streams[stream]);
        if (s->start_time != AV_NOPTS_VALUE) firstTime = double(s->start_time) * av_q2d(timeBase);
        if (const double rate = ff::nominalRate(s); rate > 0) frameDuration = 1.0 / rate;
        decoder = ff::openVideoDecoder(s);
        work.threads = decoder->thread_count;
    }

    double startOf(const AVFrame* f) const
    {
        const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        return pts == AV_NOPTS_VALUE ? 0 : double(pts) * av_q2d(timeBase);
    }

    // The next decoded frame into `out`; false at the end of the track.
    bool decodeNext(AVFrame* out)
    {
        for (;;) {
            const int got = avcodec_receive_frame(decoder.get(), out);
            if (got == 0) {
                ++work.decoded;
                return true;
            }
            if (got == AVERROR_EOF) {
                decoderDone = true;
                return false;
            }
            if (got != AVERROR(EAGAIN)) ff::check(got, "Couldn't decode the video");
            if (inputDone) {
                decoderDone = true;
                return false;
            }
            const int read = av_read_frame(input.get(), packet.get());
            if (read == AVERROR_EOF) {
                inputDone = true;
                ff::check(avcodec_send_packet(decoder.get(), nullptr), "Couldn't decode the video");
                continue;
            }
            ff::check(read, "Couldn't read the video");
            if (packet->stream_index == stream) {
                learnIndexShift(*packet);
                const bool catchingUp = pace == ReadPace::catchingUp;
                if (catchingUp) skippedUntil = std::max(skippedUntil, endOf(*packet, farMargin()));
                decoder->skip_frame = catchingUp || passedBy(*packet, wanted) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                const int sent = avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
                // A damaged packet loses its frame, not the whole track.
                if (sent < 0 && sent != AVERROR_INVALIDDATA) ff::check(sent, "Couldn't decode the video");
            } else {
                av_packet_unref(packet.get());
            }
        }
    }

    // The index entry of a keyframe packet is the one at its own position.
    void learnIndexShift(const AVPacket& p)
    {
        if (!(p.flags & AV_PKT_FLAG_KEY) || p.pts == AV_NOPTS_VALUE || p.pos < 0) return;
        AVStream* s = input->streams[stream];
        for (const int64_t ts : {p.dts, p.pts}) {
            if (ts == AV_NOPTS_VALUE) continue;
            const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(s, ts, AVSEEK_FLAG_BACKWARD);
            if (entry && entry->pos == p.pos) {
                indexShift = p.pts - entry->timestamp;
                return;
            }
        }
    }

    // The display time of the last keyframe that shows at or before `time`.
    double keyframeBefore(double time) const
    {
        const AVStream* s = input->streams[stream];
        const auto ts = static_cast<int64_t>(std::floor(time / av_q2d(timeBase))) - indexShift;
        const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(const_cast<AVStream*>(s), ts, AVSEEK_FLAG_BACKWARD);
        return entry ? double(entry->timestamp + indexShift) * av_q2d(timeBase) : unknown;
    }

    void seek(double time)
    {
        const auto ts = static_cast<int64_t>(std::floor(time / av_q2d(timeBase)));
        ff::check(av_seek_frame(input.get(), stream, ts, AVSEEK_FLAG_BACKWARD), "Couldn't seek in the video");
        avcodec_flush_buffers(decoder.get());
        hasShown = hasAhead = inputDone = decoderDone = false;
        skippedUntil = unknown;
        ++work.seeks;
    }

    // Seeks so that the first frame decoded is not past the one wanted at
    // `time`. The container is asked by display time but MP4 and MOV index
    // decode times, so with B-frames a seek to a frame shown just before a
    // keyframe can land on that keyframe, which shows after it: then it
    // seeks again, further back each time, until the first frame is early
    // enough or the seek reached the start. That first frame stays ahead.
    void seekBefore(double time, double tolerance)
    {
        seek(time);
        for (double back = 0;;) {
            wanted = time - tolerance;
            if (decoderDone || !decodeNext(ahead.get())) return;
            hasAhead = true;
            const double start = startOf(ahead.get());
            if (start <= time + std::max(tolerance, 1e-6) || time - back <= firstTime) return;
            back = std::max({2 * back, back + frameDuration, start - time});
            seek(std::max(time - back, firstTime));
        }
    }

    // Seeking forward pays off only for a keyframe well past what is decoded:
    // one close ahead is reached as soon by decoding on, as the decoder's
    // threads work on several frames at once and a seek empties them. So
    // reading forward frame by frame, or a few frames at a time, never seeks.
    bool needsSeek(double time) const
    {
        if (!hasShown && !hasAhead) return true;
        const double position = hasShown ? startOf(shown.get()) : startOf(ahead.get());
        if (time < position - 1e-6) return true;
        if (pace == ReadPace::exact && time < skippedUntil && !shows(time)) return true;
        return keyframeBefore(time) > position + farMargin();
    }

    bool shows(double time) const
    {
        return hasShown && startOf(shown.get()) <= time + 1e-6 && time < startOf(shown.get()) + frameDurationOf(shown.get());
    }

    // Moves on until `shown` is the frame on screen at `time` (or, with a
    // tolerance, a frame close enough); false when there is none.
    bool advance(double time, double tolerance)
    {
        if (needsSeek(time)) seekBefore(time, tolerance);
        for (;;) {
            if (!hasAhead) {
                wanted = time - tolerance;
                if (decoderDone || !decodeNext(ahead.get())) break;
                hasAhead = true;
            }
            const double start = startOf(ahead.get());
            const bool closeEnough = tolerance > 0 && std::abs(start - time) <= tolerance;
            if (start > time + 1e-6 && !closeEnough) {
                if (hasShown) return true;
                take();  // the first frame stands for every earlier time
                return true;
            }
            take();
            if (closeEnough) return true;
        }
        return hasShown && time < startOf(shown.get()) + std::max(frameDurationOf(shown.get()), 1e-3);
    }

    // Whether a later frame is on screen by `time`, so that this packet's
    // frame can never be the one shown for it. Such frames that nothing
    // refers to are left undecoded: a caller that reads every few frames
    // (a preview catching up, an export at a lower rate) or jumps ahead pays
    // only for the pictures the others are decoded from. Decided per packet
    // as it goes in, so a frame still in flight in the decoder's threads is
    // judged by the time it was sent for, which only grows. A frame of
    // unstated length counts as passed only once the time is far past it.
    bool passedBy(const AVPacket& p, double time) const
    {
        return p.pts != AV_NOPTS_VALUE && endOf(p, farMargin()) <= time + 1e-6;
    }

    // Where a packet's frame ends on screen; `unstated` is taken for a
    // frame whose length the file does not give.
    double endOf(const AVPacket& p, double unstated) const
    {
        const double start = p.pts == AV_NOPTS_VALUE ? 0 : double(p.pts) * av_q2d(timeBase);
        return start + (p.duration > 0 ? double(p.duration) * av_q2d(timeBase) : unstated);
    }

    double farMargin() const { return std::max(0.5, 16 * frameDuration); }

    double frameDurationOf(const AVFrame* f) const
    {
        return f->pkt_duration > 0 ? double(f->pkt_duration) * av_q2d(timeBase) : frameDuration;
    }

    void take()
    {
        av_frame_unref(shown.get());
        av_frame_move_ref(shown.get(), ahead.get());
        hasShown = true;
        hasAhead = false;
    }

    VideoFrame convert(const AVFrame* f)
    {
        int w = ff::displayedWidth(f->width, sampleAspect), h = f->height;
        if (maxWidth > 0 && maxHeight > 0 && (w > maxWidth || h > maxHeight)) {
            const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
            w = std::max(1, int(std::lround(w * scale)));
            h = std::max(1, int(std::lround(h * scale)));
        }
        VideoFrame out;
        out.width = w;
        out.height = h;
        out.time = startOf(f);
        const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
        out.opaque = described && !(described->flags & AV_PIX_FMT_FLAG_ALPHA);
        const auto layout = ff::FrameConverter::layoutOf(f, w, highRange == HighRange::kept);
        out.deep = layout.deep;
        out.signal = layout.signal;
        out.bytesPerLine = layout.bytesPerLine;
        out.pixels.resize(static_cast<std::size_t>(out.bytesPerLine) * h);
        converter.convert(f, layout, w, h, out.pixels.data());
        return out;
    }
};

VideoFrameReader::VideoFrameReader(const std::filesystem::path& file, int maxWidth, int maxHeight, HighRange highRange)
    // Pictures at their own size are composed and encoded again; those scaled
    // down are only shown.
    : impl_(std::make_unique<Impl>(maxWidth > 0 && maxHeight > 0 ? ff::ColourRounding::quick : ff::ColourRounding::exact))
{
    impl_->maxWidth = maxWidth;
    impl_->maxHeight = maxHeight;
    impl_->highRange = highRange;
    impl_->open(file);
}

VideoFrameReader::~VideoFrameReader() = default;

VideoFrameReader::Work VideoFrameReader::work() const { return impl_->work; }

std::optional<VideoFrame> VideoFrameReader::frameAt(double time, double tolerance, ReadPace pace)
{
    if (!std::isfinite(time)) return std::nullopt;
    impl_->pace = pace;
    try {
        if (!impl_->advance(time, std::max(tolerance, 0.0))) return std::nullopt;
        return impl_->convert(impl_->shown.get());
    } catch (const MediaError&) {
        impl_->hasShown = impl_->hasAhead = false;
        return std::nullopt;
    }
}

}  // namespace vt::media
