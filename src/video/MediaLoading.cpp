/*
 * Turns probed media facts into what the composition needs. Probing fills a SourceVideoInfo with
 * size, rotation transform, clamped frame rate and durations. A per-clip info map then drives
 * clipMedia, which builds one record per known span. It also drives summary, which merges the
 * clips' facts. joinPeaks lays per-clip peak arrays end to end at a fixed rate.
 */
#include "video/MediaLoading.h"

#include "platform/media/VideoProbe.h"
#include "speech/CaptionError.h"

#include <algorithm>
#include <cmath>

namespace vt::MediaLoading {

namespace {

// Peak values per second of clip; joinPeaks sizes each clip's slot with it.
constexpr double peaksPerSecond = 50;

}  // namespace

AffineTransform transformFor(int clockwise, double width, double height)
{
    switch (clockwise) {
    case 90: return {0, 1, -1, 0, height, 0};
    case 180: return {-1, 0, 0, -1, width, height};
    case 270: return {0, -1, 1, 0, 0, width};
    // Any angle other than 90, 180 or 270 gives a default-constructed transform.
    default: return {};
    }
}

SourceVideoInfo loadSourceVideoInfo(const std::filesystem::path& file)
{
    const auto facts = media::probeVideo(file);
    if (!facts) throw CaptionError::noVideoTrack();
    SourceVideoInfo info;
    info.naturalWidth = facts->width;
    info.naturalHeight = facts->height;
    info.transform = transformFor(facts->rotation, facts->width, facts->height);
    // The stored rate is single precision, as the platform reports it.
    const double rate = double(float(facts->nominalFrameRate));
    // A rate of 1 or less, or NaN, falls back to 30. Rates above 60 clamp to 60, so 59.94 stays
    // and 120 becomes 60.
    info.fps = rate > 1 ? std::min(rate, 60.0) : 30;
    info.duration = facts->fileDuration;
    info.statedDuration = facts->statedDuration;
    info.isHDR = facts->isHDR;
    return info;
}

double clipGain(const std::optional<ItemAdjust>& adjust)
{
    if (!adjust) return 1;
    if (adjust->volume <= VolumeEnvelope::silenceDB) return 0;
    // Decibels to amplitude: −6 dB gives about 0.501, 0 dB gives 1.
    return std::pow(10.0, adjust->volume / 20);
}

std::vector<ClipMedia> clipMedia(const Project& project, const std::map<Uuid, SourceVideoInfo>& clipInfo,
                                 const std::map<Uuid, std::filesystem::path>& cleanAudio, bool cleaned)
{
    std::vector<ClipMedia> out;
    for (const ClipSpan& span : project.spans()) {
        const auto info = clipInfo.find(span.clip.id);
        // Spans whose clip has not been probed are skipped, so the result can be shorter than the
        // span list.
        if (info == clipInfo.end()) continue;
        ClipMedia media{span.clip.id, span.clip.path, span.start, span.clip.duration, info->second, std::nullopt, clipGain(span.clip.adjust)};
        // The cleaned file is used only when the caller asks for it and the project has cleanup
        // on.
        if (cleaned && project.audioCleanup) {
            const auto clean = cleanAudio.find(span.clip.id);
            if (clean != cleanAudio.end()) media.audioURL = clean->second;
        }
        out.push_back(std::move(media));
    }
    return out;
}

std::optional<SourceVideoInfo> summary(const Project& project, const std::map<Uuid, SourceVideoInfo>& clipInfo)
{
    std::optional<SourceVideoInfo> out;
    for (const VideoClip& clip : project.videoClips()) {
        const auto info = clipInfo.find(clip.id);
        if (info == clipInfo.end()) continue;
        // The first clip with facts supplies size and transform. Later clips only raise fps and
        // can clear HDR.
        if (!out) {
            out = info->second;
            continue;
        }
        out->fps = std::max(out->fps, info->second.fps);
        out->isHDR = out->isHDR && info->second.isHDR;
    }
    // Durations from individual clips are replaced by the project's whole source length.
    if (out) out->duration = project.sourceDuration;
    return out;
}

std::vector<float> joinPeaks(const std::vector<ClipSpan>& spans, const std::map<Uuid, std::vector<float>>& clipPeaks)
{
    std::vector<float> out;
    for (const ClipSpan& span : spans) {
        // Rounds to nearest with negative durations giving 0: 2.01 s gives 100.5, which rounds to
        // 101.
        const auto n = static_cast<std::size_t>(std::max(0.0, std::round(span.clip.duration * peaksPerSecond)));
        const auto peaks = clipPeaks.find(span.clip.id);
        const std::size_t have = peaks == clipPeaks.end() ? 0 : std::min(peaks->second.size(), n);
        if (have > 0) out.insert(out.end(), peaks->second.begin(), peaks->second.begin() + std::ptrdiff_t(have));
        // Pads with zeros so each clip fills exactly n slots: 80 peaks for n = 101 adds 21 zeros.
        out.insert(out.end(), n - have, 0.0f);
    }
    return out;
}

}  // namespace vt::MediaLoading
