#include "platform/media/YuvPicture.h"

#include "platform/media/WideClones.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt::media::ff {

namespace {

constexpr int kShift = 16;

// Luma and colour-difference weights in 16-bit fixed point, with the
// scaling of the range folded in.
struct Weights {
    std::int32_t luma, offset, redFromCr, greenFromCb, greenFromCr, blueFromCb;
};

Weights weightsOf(int matrix, bool fullRange)
{
    double kr = 0.2126, kb = 0.0722;  // BT.709
    switch (matrix) {
    case SWS_CS_ITU601: kr = 0.299, kb = 0.114; break;
    case SWS_CS_BT2020: kr = 0.2627, kb = 0.0593; break;
    case SWS_CS_SMPTE240M: kr = 0.212, kb = 0.087; break;
    case SWS_CS_FCC: kr = 0.30, kb = 0.11; break;
    default: break;
    }
    const double kg = 1 - kr - kb;
    const double luma = fullRange ? 1 : 255.0 / 219, chroma = fullRange ? 1 : 255.0 / 224;
    const auto fixed = [](double v) { return static_cast<std::int32_t>(std::lround(v * (1 << kShift))); };
    return {fixed(luma), fullRange ? 0 : 16, fixed(chroma * 2 * (1 - kr)), fixed(chroma * 2 * (1 - kb) * kb / kg),
            fixed(chroma * 2 * (1 - kr) * kr / kg), fixed(chroma * 2 * (1 - kb))};
}

constexpr int kBlock = 16;

inline std::uint32_t level(std::int32_t v) { return static_cast<std::uint32_t>(std::min(std::max(v >> kShift, 0), 255)); }

// What each pixel of a row pair takes from its chroma, one entry a pixel.
struct ChromaTerms {
    std::vector<std::int32_t> red, green, blue;
};

// The helpers below are forced inline so that each build of yuv420ToBgra
// for a given instruction set gets them built for that set too.
#define VT_ROW_HELPER [[gnu::always_inline]] inline

// The chroma of a row pair, laid out one entry a pixel: both rows use it,
// and the pixels then run in fixed blocks of plain arithmetic that the
// compiler turns into vector code. Each sample is worked out once and
// stored for both its pixels (the terms hold an even number of entries).
VT_ROW_HELPER void chromaRow(const std::uint8_t* __restrict cb, const std::uint8_t* __restrict cr, int width, const Weights& w,
                             ChromaTerms& t)
{
    std::int32_t* __restrict red = t.red.data();
    std::int32_t* __restrict green = t.green.data();
    std::int32_t* __restrict blue = t.blue.data();
    const Weights k = w;
    for (int i = 0; i < (width + 1) / 2; ++i) {
        const std::int32_t u = cb[i] - 128, v = cr[i] - 128;
        const std::int32_t r = k.redFromCr * v, g = -k.greenFromCb * u - k.greenFromCr * v, b = k.blueFromCb * u;
        red[2 * i] = red[2 * i + 1] = r;
        green[2 * i] = green[2 * i + 1] = g;
        blue[2 * i] = blue[2 * i + 1] = b;
    }
}

VT_ROW_HELPER void pixels(const std::uint8_t* __restrict y, const std::int32_t* __restrict red, const std::int32_t* __restrict green,
                          const std::int32_t* __restrict blue, std::uint32_t* __restrict out, int count, const Weights& w)
{
    for (int x = 0; x < count; ++x) {
        const std::int32_t base = (y[x] - w.offset) * w.luma + (1 << (kShift - 1));
        out[x] = 0xff000000u | level(base + red[x]) << 16 | level(base + green[x]) << 8 | level(base + blue[x]);
    }
}

VT_ROW_HELPER void lumaRow(const std::uint8_t* y, const ChromaTerms& t, std::uint32_t* out, int width, const Weights& w)
{
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) pixels(y + x, &t.red[std::size_t(x)], &t.green[std::size_t(x)], &t.blue[std::size_t(x)], out + x, kBlock, w);
    pixels(y + x, t.red.data() + x, t.green.data() + x, t.blue.data() + x, out + x, width - x, w);
}

#undef VT_ROW_HELPER

}  // namespace

// An AVX2 copy: twice the pixels an instruction, with the 32-bit
// multiplies, minima and maxima the baseline lacks, about twice as fast.
VT_WIDE_CLONES bool yuv420ToBgra(const AVFrame* frame, int matrix, bool fullRange, std::uint8_t* rows, int bytesPerLine)
{
    if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) return false;
    const Weights w = weightsOf(matrix, fullRange);
    const auto width = static_cast<std::size_t>(frame->width);
    const std::size_t even = (width + 1) / 2 * 2;
    ChromaTerms terms{std::vector<std::int32_t>(even), std::vector<std::int32_t>(even), std::vector<std::int32_t>(even)};
    const auto plane = [&](int p, int line) { return frame->data[p] + std::ptrdiff_t(line) * frame->linesize[p]; };
    for (int y = 0; y < frame->height; ++y) {
        if (y % 2 == 0) chromaRow(plane(1, y / 2), plane(2, y / 2), frame->width, w, terms);
        lumaRow(plane(0, y), terms, reinterpret_cast<std::uint32_t*>(rows + std::ptrdiff_t(y) * bytesPerLine), frame->width, w);
    }
    return true;
}

}  // namespace vt::media::ff
