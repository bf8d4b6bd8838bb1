#include "platform/media/FrameConverter.h"

#include "platform/media/YuvPicture.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>

namespace vt::media::ff {

namespace {

bool isFullRangeFormat(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return false;
    }
}

// RGB and palette pictures have no matrix to choose.
bool isRgb(AVPixelFormat format)
{
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(format);
    return described && (described->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
}

// Standard definition, judged by the long and short sides so that a
// recording stored upright (480 × 854) is read as the same one stored on
// its side.
int matrixOfUntagged(int width, int height)
{
    const bool standardDefinition = std::max(width, height) <= 1024 && std::min(width, height) <= 576;
    return standardDefinition ? SWS_CS_ITU601 : SWS_CS_ITU709;
}

}  // namespace

FrameColour colourOf(const AVFrame* frame)
{
    FrameColour colour;
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709: colour.matrix = SWS_CS_ITU709; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: colour.matrix = SWS_CS_ITU601; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: colour.matrix = SWS_CS_BT2020; break;
    case AVCOL_SPC_SMPTE240M: colour.matrix = SWS_CS_SMPTE240M; break;
    case AVCOL_SPC_FCC: colour.matrix = SWS_CS_FCC; break;
    default: colour.matrix = matrixOfUntagged(frame->width, frame->height); break;
    }
    colour.fullRange = frame->color_range == AVCOL_RANGE_JPEG || isFullRangeFormat(static_cast<AVPixelFormat>(frame->format));
    return colour;
}

PictureSignal signalOf(const AVFrame* frame)
{
    switch (frame->color_trc) {
    case AVCOL_TRC_ARIB_STD_B67: return PictureSignal::hlg;
    case AVCOL_TRC_SMPTE2084: return PictureSignal::pq;
    default: return PictureSignal::standard;
    }
}

AVRational sampleAspect(AVFormatContext* input, AVStream* stream)
{
    const AVRational ratio = av_guess_sample_aspect_ratio(input, stream, nullptr);
    return ratio.num > 0 && ratio.den > 0 ? ratio : AVRational{1, 1};
}

int displayedWidth(int codedWidth, AVRational sampleAspect)
{
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0 || sampleAspect.num == sampleAspect.den) return codedWidth;
    return std::max(1, static_cast<int>(std::lround(double(codedWidth) * sampleAspect.num / sampleAspect.den)));
}

int paddedBytesPerLine(int width, int bytesPerPixel) { return (width * bytesPerPixel + 63) / 64 * 64; }

// Without these libswscale rounds its colour arithmetic short and shares
// chroma between neighbours roughly, and is up to three levels off on
// saturated colours: a picture read, composed and encoded again would
// carry that error twice. On screen it cannot be seen, and with them
// scaling takes several times as long, which a preview playing every frame
// cannot spare.
FrameConverter::FrameConverter(int flags, ColourRounding rounding)
    : flags_(rounding == ColourRounding::exact ? flags | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT : flags)
{
}

FrameConverter::~FrameConverter() = default;

FrameConverter::Layout FrameConverter::layoutOf(const AVFrame* frame, int width, bool keepHighRange)
{
    const PictureSignal signal = signalOf(frame);
    const bool deep = keepHighRange && signal != PictureSignal::standard;
    return {paddedBytesPerLine(width, deep ? 8 : 4), deep, deep ? signal : PictureSignal::standard};
}

void FrameConverter::convert(const AVFrame* frame, const Layout& layout, int width, int height, std::uint8_t* rows)
{
    const PictureSignal signal = signalOf(frame);
    if (signal == PictureSignal::standard) {
        const FrameColour colour = colourOf(frame);
        if (width == frame->width && height == frame->height &&
            yuv420ToBgra(frame, colour.matrix, colour.fullRange, rows, layout.bytesPerLine))
            return;
        std::uint8_t* planes[4] = {rows, nullptr, nullptr, nullptr};
        const int strides[4] = {layout.bytesPerLine, 0, 0, 0};
        scale(frame, AV_PIX_FMT_BGRA, width, height, planes, strides);
        return;
    }
    // HDR: libswscale writes planar 16-bit RGB several times faster than
    // packed. Brought into standard range, the planes are read as they are;
    // kept, they are laid into pixels.
    const int planeLine = paddedBytesPerLine(width, 2);
    const std::size_t planeBytes = static_cast<std::size_t>(planeLine) * height;
    planes_.resize(planeBytes * 3);
    std::uint8_t* planes[4] = {planes_.data(), planes_.data() + planeBytes, planes_.data() + 2 * planeBytes, nullptr};
    const int strides[4] = {planeLine, planeLine, planeLine, 0};
    scale(frame, AV_PIX_FMT_GBRP16LE, width, height, planes, strides);
    if (!layout.deep) {
        standardOfPlanes(signal, {planes[2], planes[0], planes[1]}, planeLine, {PixelRows::Layout::bgra8, rows, layout.bytesPerLine, false},
                         width, height);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const auto plane = [&](int i) { return reinterpret_cast<const std::uint16_t*>(planes[i] + std::ptrdiff_t(y) * planeLine); };
        const std::uint16_t *g = plane(0), *b = plane(1), *r = plane(2);
        auto* out = reinterpret_cast<std::uint16_t*>(rows + std::ptrdiff_t(y) * layout.bytesPerLine);
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = r[x];
            out[1] = g[x];
            out[2] = b[x];
            out[3] = 0xffff;
        }
    }
}

void FrameConverter::scale(const AVFrame* frame, AVPixelFormat format, int width, int height, std::uint8_t* const planes[4],
                           const int strides[4])
{
    const auto from = static_cast<AVPixelFormat>(frame->format);
    const bool rgb = isRgb(from);
    const Target wanted{frame->width, frame->height, frame->format, width, height, format, rgb ? FrameColour{} : colourOf(frame)};
    if (!scaler_ || !(wanted == target_)) {
        scaler_.reset(sws_getContext(frame->width, frame->height, from, width, height, format, flags_, nullptr, nullptr, nullptr));
        if (!scaler_) throw MediaError("Couldn't convert the video's pictures");
        if (!rgb) {
            // Out to full-range RGB; libswscale would take BT.601 and the
            // range of the format otherwise.
            const int* coefficients = sws_getCoefficients(wanted.colour.matrix);
            sws_setColorspaceDetails(scaler_.get(), coefficients, wanted.colour.fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16,
                                     1 << 16);
        }
        target_ = wanted;
    }
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
}

}  // namespace vt::media::ff
