#pragma once
// Internal to the media folder: 8-bit 4:2:0 Y'CbCr, the pictures of nearly
// every video, to BGRA of the same size with a given matrix and range. Each
// pixel takes its own luma and the chroma of its 2 × 2 block (so a picture
// encoded again at 4:2:0 gets its chroma back as it was) and is rounded to
// the nearest level: what libswscale gives with accurate rounding, several
// times faster, as the rows are plain integer arithmetic that the compiler
// turns into vector code.

#include "platform/media/FFmpeg.h"

#include <cstdint>

namespace vt::media::ff {

// True when the frame is 8-bit 4:2:0 and was converted; `matrix` is one of
// libswscale's SWS_CS_ values.
bool yuv420ToBgra(const AVFrame* frame, int matrix, bool fullRange, std::uint8_t* rows, int bytesPerLine);

}  // namespace vt::media::ff
