#include "platform/media/FileLength.h"

extern "C" {
#include <libavutil/avstring.h>
}

#include <algorithm>

namespace vt::media::ff {

namespace {

// A file counts as ending early only when it holds clearly less than it
// states: the last packets of a whole file end near, not exactly at, the
// stated length.
constexpr double kEarlyBy = 0.5;
// The end of a file is read from this many bytes before it, more when that
// holds no packet.
constexpr std::int64_t kFirstWindow = 1 << 20;
constexpr std::int64_t kLastWindow = 64 << 20;

double startOf(const AVFormatContext* input)
{
    return input->start_time == AV_NOPTS_VALUE ? 0 : double(input->start_time) / AV_TIME_BASE;
}

double statedLength(const AVFormatContext* input)
{
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) return double(input->duration) / AV_TIME_BASE;
    double longest = 0;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* s = input->streams[i];
        if (s->duration == AV_NOPTS_VALUE) continue;
        const double start = s->start_time == AV_NOPTS_VALUE ? 0 : double(s->start_time) * av_q2d(s->time_base);
        longest = std::max(longest, start + double(s->duration) * av_q2d(s->time_base));
    }
    return longest;
}

double frameSeconds(const AVStream* s)
{
    const double rate = nominalRate(s);
    return rate > 0 ? 1 / rate : 0;
}

// Where a packet ends, in seconds from the start of the file.
double packetEnd(const AVFormatContext* input, const AVPacket* packet)
{
    const AVStream* s = input->streams[packet->stream_index];
    const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (at == AV_NOPTS_VALUE) return -1;
    const double length = packet->duration > 0 ? double(packet->duration) * av_q2d(s->time_base) : frameSeconds(s);
    return double(at) * av_q2d(s->time_base) + length - startOf(input);
}

// Reads every packet from `from` bytes to the end (or to where the file
// stops making sense), noting where each stream's packets end. False when
// not one packet was read.
bool readEnds(AVFormatContext* input, std::int64_t from, std::vector<double>& ends)
{
    if (av_seek_frame(input, -1, from, AVSEEK_FLAG_BYTE) < 0) return false;
    PacketPtr packet = makePacket();
    bool any = false;
    while (av_read_frame(input, packet.get()) >= 0) {
        const double end = packetEnd(input, packet.get());
        if (end >= 0) {
            double& known = ends[std::size_t(packet->stream_index)];
            known = std::max(known, end);
            any = true;
        }
        av_packet_unref(packet.get());
    }
    return any;
}

// For files whose index lists every packet with its place (MP4, MOV): a
// listed packet past the end of the file is missing, and its stream ends
// where the first such packet would have started. True when any is missing.
bool indexedEnds(AVFormatContext* input, std::int64_t size, std::vector<double>& ends)
{
    bool missing = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* s = input->streams[i];
        const int count = avformat_index_get_entries_count(s);
        double end = -1, firstMissing = -1;
        const double start = startOf(input), frame = frameSeconds(s);
        for (int k = 0; k < count; ++k) {
            const AVIndexEntry* e = avformat_index_get_entry(s, k);
            const double at = double(e->timestamp) * av_q2d(s->time_base) - start;
            if (e->pos + e->size > size) {
                if (firstMissing < 0 || at < firstMissing) firstMissing = at;
            } else {
                end = std::max(end, at + frame);
            }
        }
        if (firstMissing >= 0) {
            missing = true;
            end = firstMissing;
        }
        ends[i] = end;
    }
    return missing;
}

// Containers whose packets carry their own timestamps wherever reading
// starts, so that the end of the file says where it ends. Raw streams (WAV,
// MP3, ADTS, elementary video) count their packets from wherever reading
// starts: their end says nothing of the time.
bool stampsEveryPacket(const AVInputFormat* format)
{
    for (const char* name : {"matroska", "webm", "mpegts", "flv", "nut"})
        if (av_match_name(name, format->name)) return true;
    return false;
}

}  // namespace

bool FileLength::endsEarly() const { return stated > 0 && held < stated - kEarlyBy; }

double FileLength::streamEnd(const AVFormatContext* input, int index) const
{
    const AVStream* s = input->streams[index];
    double end = held;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        const double start = s->start_time == AV_NOPTS_VALUE ? 0 : double(s->start_time) * av_q2d(s->time_base);
        end = std::max(0.0, start) + double(s->duration) * av_q2d(s->time_base);
    }
    if (!endsEarly()) return end;
    const double read = std::size_t(index) < streamEnds.size() ? streamEnds[std::size_t(index)] : -1;
    return std::min(read >= 0 ? read : end, held);
}

FileLength lengthOf(AVFormatContext* input)
{
    FileLength length;
    length.stated = statedLength(input);
    length.held = length.stated;
    length.streamEnds.assign(input->nb_streams, -1);
    const std::int64_t size = input->pb ? avio_size(input->pb) : -1;
    if (size <= 0) return length;
    bool read = false;
    if (input->iformat->flags & AVFMT_NO_BYTE_SEEK) {
        read = indexedEnds(input, size, length.streamEnds);
    } else if (stampsEveryPacket(input->iformat)) {
        for (std::int64_t window = kFirstWindow; !read; window *= 4) {
            std::fill(length.streamEnds.begin(), length.streamEnds.end(), -1);
            read = readEnds(input, std::max<std::int64_t>(size - window, 0), length.streamEnds);
            if (window >= size || window >= kLastWindow) break;
        }
    }
    if (!read) return length;
    const double held = *std::max_element(length.streamEnds.begin(), length.streamEnds.end());
    // A length guessed from the bit rate is no better than what was read.
    const bool guessed = input->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if (held > 0 && (held < length.stated - kEarlyBy || guessed)) length.held = held;
    if (guessed) length.stated = length.held;
    return length;
}

}  // namespace vt::media::ff
