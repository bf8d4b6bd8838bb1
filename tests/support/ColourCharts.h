#pragma once
// Charts of flat colour patches (colour bars, primaries, skin tones, greys)
// coded as the sources users have (BT.709 phones, BT.601 SD, untagged files,
// HLG), and ffmpeg's reading of a video back to RGB with the matrix and range
// its tags name: for checking that pictures keep their colours through the
// program's readers and export.

#include "support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <string>
#include <vector>

namespace vt::test {

struct Patch {
    std::string name;
    QColor colour;
    QRect where;  // in a picture of the chart's size
};

// The patches of a chart `size` large, in a grid of five columns.
std::vector<Patch> chartPatches(QSize size);
// The chart as a standard-range picture.
QImage chartPicture(QSize size);
// A standard colour placed in BT.2100 HLG as the usual reference does
// (BT.1886 light, BT.2020 primaries, standard white at 75 % of the signal).
QColor hlgOfStandard(const QColor& standard);
// The chart in the HLG signal (16 bits a channel), its patches so placed.
QImage hlgChartPicture(QSize size);

// How a generated source is coded, and how to read it back.
struct Coding {
    std::string name;
    QSize size;
    std::string encode;  // ffmpeg options: the conversion to YCbCr, the codec and the tags
    std::string matrix;  // the matrix its tags (or, untagged, its size) name: bt709, bt601 or bt2020
    std::string range;   // tv or pc
    bool hlg = false;    // the picture is the HLG chart
};

// The standard-range codings of the table: tagged BT.709 video and full
// range, tagged BT.601, untagged HD, and untagged SD stored wide and upright
// (its size, judged by its long and short sides, names BT.601).
std::vector<Coding> standardCodings();
// Tagged BT.709 video range (the phone's), at any size.
Coding bt709Coding(QSize size);
// BT.2020 HLG, 10-bit HEVC.
Coding hlgCoding(QSize size);
// The chart coded as `coding` says: one second at 10 frames a second.
std::filesystem::path makeChartVideo(const TempDir& dir, const Coding& coding);
// `picture` coded as `coding` says (its size is the picture's).
std::filesystem::path makeStillVideo(const TempDir& dir, const std::string& name, const QImage& picture, const Coding& coding);

// The frame of `video` at `seconds`, read by ffmpeg into 8-bit RGB with the
// given matrix and range, rounding accurately (by default its converter is
// up to three levels off on saturated colours).
QImage decodedRgb(const std::filesystem::path& video, double seconds, const std::string& matrix, const std::string& range);

// The middle half of a rectangle (a patch away from its edges, where
// chroma is shared with the neighbours).
QRect middleHalf(const QRect& where);
// The mean colour of a rectangle of a picture.
QColor meanColour(const QImage& picture, const QRect& where);
// The largest difference of one channel between two colours.
int channelDifference(const QColor& a, const QColor& b);

}  // namespace vt::test
