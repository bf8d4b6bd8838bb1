#pragma once
// Internal to the media folder: decoded video frames to packed RGB, each
// frame with its own colour matrix and range and at its displayed shape.
// Every reader of pictures (the frame reader behind the preview and the
// export, posters, thumbnails, filmstrips) converts through here.

#include "platform/media/FFmpeg.h"
#include "platform/media/PictureSignal.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <memory>
#include <vector>

namespace vt::media::ff {

// The matrix (one of libswscale's SWS_CS_ values) and range a frame's
// YCbCr is coded with.
struct FrameColour {
    int matrix = SWS_CS_ITU709;
    bool fullRange = false;

    friend bool operator==(const FrameColour&, const FrameColour&) = default;
};

// What the frame is tagged with. An untagged matrix is taken from the size,
// as players do: BT.601 up to 1024 × 576 (or 576 × 1024 upright), BT.709
// above. The range is full when the frame says so or its format is one of
// the full-range (yuvj) ones.
FrameColour colourOf(const AVFrame* frame);

// HLG or PQ when the frame carries that transfer; standard otherwise.
PictureSignal signalOf(const AVFrame* frame);

// The sample aspect ratio of a stream's pictures; 1:1 when it states none.
AVRational sampleAspect(AVFormatContext* input, AVStream* stream);
// The width a picture `codedWidth` wide is shown at: stretched (or, with
// pixels taller than wide, narrowed) by the sample aspect ratio, so a
// camera's 1440 × 1080 of 4:3 pixels shows 1920 wide. The height stays.
int displayedWidth(int codedWidth, AVRational sampleAspect);

// Bytes in a row of `width` pixels of `bytesPerPixel`, padded to 64: the
// converter's vector code writes rows in blocks of pixels and stops short of
// the last ones when a row is too tight for a whole block.
int paddedBytesPerLine(int width, int bytesPerPixel);

// How closely libswscale rounds its colour arithmetic. Either way each frame
// is read with its own matrix and range.
enum class ColourRounding {
    exact,  // to the nearest level, each pixel with its own chroma: pictures composed and encoded again
    quick,  // up to a few levels off on saturated colours, several times faster: pictures only shown
};

// Converts frames into packed pixels: 8-bit BGRA or 16-bit little-endian
// RGBA, full range, scaled with `flags` (SWS_BILINEAR, SWS_AREA, ...) and
// rounded as `rounding` says. Keeps one libswscale context, made again only
// when the frames or the target change. Not thread-safe.
class FrameConverter {
public:
    FrameConverter(int flags, ColourRounding rounding);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // What a frame becomes, `width` pixels wide: 8-bit BGRA in standard
    // range (HDR brought into it), or, with `keepHighRange`, an HDR frame as
    // 16-bit RGBA in its own signal.
    struct Layout {
        int bytesPerLine = 0;  // paddedBytesPerLine()
        bool deep = false;
        PictureSignal signal = PictureSignal::standard;
    };
    static Layout layoutOf(const AVFrame* frame, int width, bool keepHighRange);

    // Writes the frame, scaled to width × height, as `layout` says into
    // `rows` (height × layout.bytesPerLine bytes). Throws MediaError when
    // libswscale cannot make the conversion.
    void convert(const AVFrame* frame, const Layout& layout, int width, int height, std::uint8_t* rows);

private:
    void scale(const AVFrame* frame, AVPixelFormat format, int width, int height, std::uint8_t* const planes[4],
               const int strides[4]);

    struct Target {
        int fromWidth = 0, fromHeight = 0, from = -1;
        int width = 0, height = 0, format = -1;
        FrameColour colour;

        friend bool operator==(const Target&, const Target&) = default;
    };
    struct ScalerFreer {
        void operator()(SwsContext* s) const { sws_freeContext(s); }
    };

    int flags_;
    Target target_;
    std::vector<std::uint8_t> planes_;  // an HDR picture as libswscale gives it
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
};

}  // namespace vt::media::ff
