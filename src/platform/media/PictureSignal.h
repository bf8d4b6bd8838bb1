#pragma once
// What the values of a picture mean, and the conversions between them.
//
// Standard pictures are standard-range RGB (BT.709 primaries, the BT.1886
// gamma of 2.4). HDR pictures keep the signal of BT.2100 in BT.2020
// primaries: HLG, or PQ. Standard-range material sits inside HDR as the
// usual reference places it: standard white at 75 % of the HLG signal
// (203 cd/m² on the PQ scale), so a standard picture carried into HLG and
// brought back is the same picture.
//
// HDR is brought into standard range by a named tone map, `kneeReinhard`:
// colours up to 90 % of standard white (in linear light) are kept as they
// are; brighter ones are eased into the rest of the range by the extended
// Reinhard curve on their largest component, which reaches standard white at
// the signal's peak. So the HLG reference white lands just below standard
// white and highlights above it keep some detail instead of clipping.
//
// Pixels are 8-bit B G R A (QImage's ARGB32 formats) or 16-bit R G B A
// (QImage's RGBA64 formats), rows `bytesPerLine` apart; `premultiplied`
// says whether colour is multiplied by alpha (it is converted as the colour
// it stands for and multiplied again). Thread-safe: the tables are made once.

#include <array>
#include <cstdint>

namespace vt::media {

enum class PictureSignal {
    standard,  // standard range, BT.709
    hlg,       // BT.2100 HLG, BT.2020 primaries
    pq,        // BT.2100 PQ, BT.2020 primaries
};

// A run of pixels of one layout.
struct PixelRows {
    enum class Layout { bgra8, rgba16 };
    Layout layout = Layout::bgra8;
    std::uint8_t* pixels = nullptr;
    int bytesPerLine = 0;
    bool premultiplied = false;
};

// Converts width × height pixels coded in `from` into `to`, from `in` into
// `out` (which may be the same rows when both have one layout). 8-bit
// output is only for standard range; HDR output is 16-bit.
void convertSignal(PictureSignal from, const PixelRows& in, PictureSignal to, const PixelRows& out, int width, int height);

// Opaque HDR pixels given as planes of 16-bit red, green and blue (rows
// `planeBytesPerLine` apart) into standard 8-bit BGRA, as convertSignal
// would bring them from 16-bit RGBA: how a decoder's planes are read
// straight into standard range.
void standardOfPlanes(PictureSignal from, const std::array<const std::uint8_t*, 3>& rgb, int planeBytesPerLine,
                      const PixelRows& out, int width, int height);

// A standard-range colour (red, green, blue, each 0…1) as the HLG signal.
std::array<double, 3> hlgOfStandard(const std::array<double, 3>& rgb);

}  // namespace vt::media
