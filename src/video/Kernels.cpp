/*
 * Pixel kernels for the compositor: resampling, warps, blurs, blends, colour controls, cube
 * lookups and looks on QImages. Every picture is first brought to one of two working formats by
 * working(), 8-bit or deep (16 bits a channel), and each entry then dispatches on isDeep() to a
 * templated loop that finds channels through Layout, or wraps the pixels as OpenCV matrices
 * through view()/constView() without copying them. Public geometry is y-up, as in the compositor;
 * rowTransform() turns it into the top-down row coordinates that Qt and OpenCV use. Pixels are
 * premultiplied, so the loops clamp colour channels to the pixel's alpha.
 */
#include "video/Kernels.h"

#include "captions/Blur.h"
#include "platform/media/WideClones.h"

#include <QPainter>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vt::Kernels {

namespace {

// Deep means the one 16-bit working format; every other format is treated as 8-bit once working()
// has converted it.
bool isDeep(const QImage& image) { return image.format() == kDeepFormat; }
// One-channel masks stay grey through workingOrGrey(), view() and the resizing and blurring paths.
bool isGrey(const QImage& image) { return image.format() == QImage::Format_Grayscale8; }

// Where red, blue and alpha sit in a pixel: 8-bit pixels are stored
// B, G, R, A; deep ones R, G, B, A.
template <typename T>
struct Layout;
// 8-bit working pixels are read as bytes B, G, R, A, so red is byte 2.
template <>
struct Layout<std::uint8_t> {
    static constexpr int red = 2, blue = 0, alpha = 3;
};
// Deep pixels are four 16-bit words R, G, B, A.
template <>
struct Layout<std::uint16_t> {
    static constexpr int red = 0, blue = 2, alpha = 3;
};

template <typename T>
const T* row(const QImage& image, int y)
{
    return reinterpret_cast<const T*>(image.constScanLine(y));
}

// scanLine() on a non-const QImage detaches a shared image first, so writes through this row never
// reach other holders of the same pixels.
template <typename T>
T* row(QImage& image, int y)
{
    return reinterpret_cast<T*>(image.scanLine(y));
}

// Only three pixel layouts reach OpenCV: grey bytes, 8-bit four-channel and 16-bit four-channel.
int cvType(const QImage& image)
{
    if (isGrey(image)) return CV_8UC1;
    return isDeep(image) ? CV_16UC4 : CV_8UC4;
}

// The pixels of an image in its working format, or of a one-channel mask,
// without a copy.
cv::Mat view(QImage& image)
{
    // bits() detaches a shared image, so the matrix aliases pixels owned by this QImage alone;
    // bytesPerLine() carries Qt's row padding into OpenCV's step.
    return cv::Mat(image.height(), image.width(), cvType(image), image.bits(),
                   static_cast<size_t>(image.bytesPerLine()));
}

// Used only as an OpenCV input; the cast lets a const image be wrapped without a copy.
cv::Mat constView(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), cvType(image), const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

// Grey masks pass through as they are; every other image goes to its working format.
QImage workingOrGrey(const QImage& image) { return isGrey(image) ? image : working(image); }

// 8-bit BT.709 luma of a pixel, from fixed-point weights (1/256).
template <typename T>
int luma8(const T* p)
{
    using L = Layout<T>;
    // The weights 54 + 183 + 19 sum to 256, so white stays white: 8-bit 255 gives (65280 + 128) >>
    // 8 = 255. For deep pixels the sum is on the 16-bit scale and the next line drops it to 8
    // bits.
    const int l = (54 * p[L::red] + 183 * p[1] + 19 * p[L::blue] + 128) >> 8;
    return sizeof(T) == 1 ? l : l >> 8;
}

// Blends two same-sized images pixel by pixel with a weight (0…255, for
// `input`) read from `weightAt(x, y)`; the result is in `input`'s format.
template <typename T, typename Weight>
QImage blendAs(const QImage& input, const QImage& background, Weight weightAt)
{
    // Inputs must be the same size; the caller's weight decides per pixel.
    QImage out(input.size(), input.format());
    for (int y = 0; y < input.height(); ++y) {
        const T* in = row<T>(input, y);
        const T* bg = row<T>(background, y);
        T* o = row<T>(out, y);
        for (int x = 0; x < input.width(); ++x) {
            // A weight of 255 gives `input`, 0 gives `background`. For example w = 128, in = 200,
            // bg = 0 gives (25600 + 127) / 255 = 100.
            const std::uint32_t w = weightAt(x, y);
            for (int c = 0; c < 4; ++c)
                o[4 * x + c] = static_cast<T>((in[4 * x + c] * w + bg[4 * x + c] * (255 - w) + 127) / 255);
        }
    }
    return out;
}

template <typename Weight>
QImage blend(const QImage& inputImage, const QImage& backgroundImage, Weight weightAt)
{
    // The background is converted to the input's working format so both rows share one layout and
    // channel type.
    const QImage input = working(inputImage);
    const QImage background = backgroundImage.convertToFormat(input.format());
    return isDeep(input) ? blendAs<std::uint16_t>(input, background, weightAt)
                         : blendAs<std::uint8_t>(input, background, weightAt);
}

// The channel `c` of a row at a fractional x, edge pixels extended.
template <typename T>
double sampleClamped(const T* pixels, int width, double x, int c)
{
    // Clamping x before the floor extends the edge pixels. For example x = 3.25 reads pixels 3 and
    // 4 with weights 0.75 and 0.25, and x = −2 reads pixel 0 alone.
    const double fx = std::clamp(x, 0.0, static_cast<double>(width - 1));
    const int x0 = static_cast<int>(fx);
    const int x1 = std::min(x0 + 1, width - 1);
    const double f = fx - x0;
    return pixels[4 * x0 + c] * (1 - f) + pixels[4 * x1 + c] * f;
}

template <typename T>
void colorControlsAs(QImage& image, double saturation, double brightness)
{
    using L = Layout<T>;
    // Fixed point: the saturation in 1/256; the brightness is scaled by each
    // pixel's alpha (premultiplied pixels).
    const int sat = static_cast<int>(std::lround(saturation * 256));
    // A saturation of exactly 1 (sat 256) skips the luma work and only shifts brightness.
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        T* p = row<T>(image, y);
        for (int x = 0; x < width; ++x, p += 4) {
            const int alpha = p[L::alpha];
            // The shift is a fraction of alpha, so a half-transparent pixel moves half as far. For
            // example brightness −0.12 at alpha 255 gives lround(−30.6) = −31.
            const int shift = static_cast<int>(std::lround(brightness * alpha));
            if (sat == 256) {
                for (int c = 0; c < 3; ++c) p[c] = static_cast<T>(std::clamp(p[c] + shift, 0, alpha));
                continue;
            }
            // Luma uses Layout for red and blue. The saturation mix below treats all three colour
            // channels alike, so it needs no layout.
            const std::int64_t l = (54 * p[L::red] + 183 * p[1] + 19 * p[L::blue] + 128) >> 8;
            for (int c = 0; c < 3; ++c) {
                // Each channel moves away from luma by sat/256. For example sat 128 (0.5), l =
                // 100, p = 200 gives 100 + (100 · 128 >> 8) = 150. Clamping to [0, alpha] keeps
                // the pixel validly premultiplied.
                const std::int64_t v = l + (((p[c] - l) * sat) >> 8) + shift;
                p[c] = static_cast<T>(std::clamp<std::int64_t>(v, 0, alpha));
            }
        }
    }
}

template <typename T>
QImage lumaMapAs(const QImage& image, double gain, double bias)
{
    // A table over the 256 possible 8-bit lumas replaces a per-pixel multiply. For example gain 8,
    // bias −1.1 sends luma 51 to 8 · 0.2 − 1.1 = 0.5, stored as 128; lumas up to 35 give 0 and
    // lumas from 67 give 255.
    std::uint8_t table[256];
    for (int l = 0; l < 256; ++l)
        table[l] = static_cast<std::uint8_t>(std::lround(std::clamp(gain * l / 255 + bias, 0.0, 1.0) * 255));
    QImage out(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const T* p = row<T>(image, y);
        auto* o = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) o[x] = table[luma8(p)];
    }
    return out;
}

template <typename T>
QImage rgbSplitAs(const QImage& image, double shift)
{
    using L = Layout<T>;
    QImage out(image.size(), image.format());
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const T* in = row<T>(image, y);
        T* o = row<T>(out, y);
        for (int x = 0; x < w; ++x) {
            // Red is taken `shift` pixels to the left and blue `shift` to the right; green stays
            // put.
            const double red = sampleClamped(in, w, x - shift, L::red);
            const double blue = sampleClamped(in, w, x + shift, L::blue);
            // Alpha is the largest of the three sampled alphas. Each shifted colour is at most its
            // own sample's alpha, so the output stays premultiplied.
            const double alpha = std::max({sampleClamped(in, w, x - shift, L::alpha),
                                           static_cast<double>(in[4 * x + L::alpha]),
                                           sampleClamped(in, w, x + shift, L::alpha)});
            o[4 * x + L::red] = static_cast<T>(std::lround(red));
            o[4 * x + 1] = in[4 * x + 1];
            o[4 * x + L::blue] = static_cast<T>(std::lround(blue));
            o[4 * x + L::alpha] = static_cast<T>(std::lround(alpha));
        }
    }
    return out;
}

// One axis of a separable bilinear resampling: for each target position,
// the two source positions (clamped to the picture, which extends its edge
// pixels) and the second one's weight in 1/256.
struct Taps {
    std::vector<int> first, second;
    std::vector<int> weight;
};

// Target position i samples the source at (i - offset) / scale, pixel
// centres on whole numbers.
Taps tapsAlong(int targetLength, int sourceLength, double scale, double offset)
{
    // The three vectors are indexed by target position and sized to targetLength.
    Taps taps;
    taps.first.resize(targetLength);
    taps.second.resize(targetLength);
    taps.weight.resize(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        // For example scale 2 and offset 0 put target 3 at source 1.5: first 1, second 2, weight
        // 128.
        const double at = (i - offset) / scale;
        const double whole = std::floor(at);
        const int w = static_cast<int>(std::lround((at - whole) * 256));
        // Clamping before the cast keeps the double within int range for any offset. The next two
        // clamps then fold positions past either edge onto the edge pixel, so at = −0.5 reads
        // pixel 0 twice.
        const int i0 = static_cast<int>(std::clamp(whole, -1.0, static_cast<double>(sourceLength)));
        taps.first[i] = std::clamp(i0, 0, sourceLength - 1);
        taps.second[i] = std::clamp(i0 + 1, 0, sourceLength - 1);
        taps.weight[i] = w;
    }
    return taps;
}

// One source row interpolated along x, 256 times its value. Plain loops over
// plain arrays, so that the compiler widens them to vectors.
VT_WIDE_CLONES void acrossRow(const std::uint8_t* __restrict in, const Taps& across, int w, std::uint16_t* __restrict into)
{
    // Local restrict pointers tell the compiler that the tap arrays, input row and output row do
    // not overlap.
    const int* __restrict first = across.first.data();
    const int* __restrict second = across.second.data();
    const int* __restrict weight = across.weight.data();
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* a = in + 4 * first[x];
        const std::uint8_t* b = in + 4 * second[x];
        const int f = weight[x];
        // Each value is at most 255 · 256 = 65280, which fits 16 bits, so the intermediate row
        // keeps eight extra bits of precision.
        for (int c = 0; c < 4; ++c) into[4 * x + c] = static_cast<std::uint16_t>(a[c] * (256 - f) + b[c] * f);
    }
}

// Two interpolated rows blended down into 8-bit pixels.
VT_WIDE_CLONES void downRow(const std::uint16_t* __restrict top, const std::uint16_t* __restrict bottom, std::uint32_t g, int n,
                            std::uint8_t* __restrict out)
{
    // Both weight factors are out of 256, so the sum is 65536 times the 8-bit result; adding 32768
    // rounds it before the shift.
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((top[i] * (256 - g) + bottom[i] * g + 32768) >> 16);
}

// Bilinear resampling of an 8-bit picture by a transform that only scales
// and moves it (in OpenCV's row coordinates), edges clamped: each source row
// is interpolated along x once, then pairs of those rows are blended, where
// a general warp takes four taps for every target pixel. The same picture
// within a level of rounding, in half the time for a frame enlarged to fill.
QImage scaledAndMoved(const QImage& source, const QTransform& m, QSize size)
{
    // m.m11() and m.m22() are the x and y scales and m.dx(), m.dy() the offsets, in row
    // coordinates with centres on whole numbers, as tapsAlong() expects.
    const int w = size.width(), h = size.height();
    const Taps across = tapsAlong(w, source.width(), m.m11(), m.dx());
    const Taps down = tapsAlong(h, source.height(), m.m22(), m.dy());
    QImage out(size, source.format());
    // Two x-interpolated rows are held at a time, the only ones a target row blends.
    std::vector<std::uint16_t> rows[2] = {std::vector<std::uint16_t>(4 * std::size_t(w)), std::vector<std::uint16_t>(4 * std::size_t(w))};
    // −1 marks a slot that holds no row yet.
    int held[2] = {-1, -1};
    const auto interpolated = [&](int sourceRow) -> const std::vector<std::uint16_t>& {
        // A row already held is reused, so when enlarging, neighbouring target rows share source
        // rows and each source row is interpolated about once.
        for (int k = 0; k < 2; ++k)
            if (held[k] == sourceRow) return rows[k];
        // Rows are asked for in order, so the older one goes.
        const int k = held[0] == -1 || (held[1] != -1 && held[0] < held[1]) ? 0 : 1;
        // The new row overwrites the slot whose row is no longer needed.
        acrossRow(row<std::uint8_t>(source, sourceRow), across, w, rows[k].data());
        held[k] = sourceRow;
        return rows[k];
    };
    // With a positive y scale, down.first and down.second do not decrease with y, which keeps the
    // eviction rule above correct.
    for (int y = 0; y < h; ++y) {
        const std::uint16_t* top = interpolated(down.first[y]).data();
        const std::uint16_t* bottom = interpolated(down.second[y]).data();
        downRow(top, bottom, static_cast<std::uint32_t>(down.weight[y]), 4 * w, row<std::uint8_t>(out, y));
    }
    return out;
}

template <typename T>
QRect opaqueBoundsAs(const QImage& image)
{
    // Bounds start inverted (left = width, right = −1) so the first opaque row sets them; right <
    // 0 at the end means no opaque pixel at all.
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const T* p = row<T>(image, y);
        const auto clear = [p](int x) { return p[4 * x + Layout<T>::alpha] == 0; };
        int first = 0;
        while (first < width && clear(first)) ++first;
        if (first == width) continue;
        // The backward scan stops at `first` at the latest, because that pixel is known not to be
        // clear.
        int last = width - 1;
        while (clear(last)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    // QRect(QPoint, QPoint) takes inclusive corners, so a single opaque pixel gives a 1 × 1
    // rectangle.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QImage::Format workingFormat(const QImage& image)
{
    // Every format with more than 8 bits a channel, whether integer, 10-bit packed or floating
    // point, maps to the deep format; all others, grey included, map to the 8-bit one.
    switch (image.format()) {
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBX64:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_BGR30:
    case QImage::Format_RGB30:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4: return kDeepFormat;
    default: return kFormat;
    }
}

QImage working(const QImage& image)
{
    const QImage::Format format = workingFormat(image);
    // An image already in its working format is returned as it is, sharing its pixels with the
    // caller.
    return image.format() == format ? image : image.convertToFormat(format);
}

QColor toColor(const RGBA& c)
{
    // Non-finite components become 0 and the rest are clamped to 0…1 before QColor sees them.
    const auto unit = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
    return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

QImage canvas(QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(Qt::transparent);
    return image;
}

QImage solid(QSize size, const QColor& color, QImage::Format format)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

QTransform rowTransform(const QTransform& yUp, double sourceHeight, double targetHeight)
{
    // fromRows maps row coordinates of the source to y-up ones, (x, r) → (x, H − r), and toRows
    // maps y-up back to target rows. For example row 0 of a 100-high source is y = 100.
    const QTransform fromRows(1, 0, 0, -1, 0, sourceHeight);
    const QTransform toRows(1, 0, 0, -1, 0, targetHeight);
    return fromRows * yUp * toRows;
}

QImage resized(const QImage& imageIn, QSize size)
{
    // The output keeps the input's working or grey format.
    const QImage image = workingOrGrey(imageIn);
    QImage out(size, image.format());
    if (image.isNull() || size.isEmpty()) return out;
    cv::Mat target = view(out);
    // Area averaging is used only when both sides shrink; any enlargement on either side uses
    // bilinear.
    const bool shrinking = size.width() < image.width() && size.height() < image.height();
    cv::resize(constView(image), target, target.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

QImage warp(const QImage& sourceImage, const QTransform& yUp, QSize size, Edges edges)
{
    const QImage source = working(sourceImage);
    // A null source or empty size gives a transparent image of the requested size.
    if (source.isNull() || size.isEmpty()) {
        QImage out(size, source.format());
        out.fill(Qt::transparent);
        return out;
    }
    // OpenCV puts pixel centres on whole numbers, this geometry at halves.
    const QTransform m = QTransform::fromTranslate(0.5, 0.5) * rowTransform(yUp, source.height(), size.height()) *
                         QTransform::fromTranslate(-0.5, -0.5);
    // Sampling at the pixels' own places gives the source back unchanged:
    // a frame already at the output size and framing skips a full pass.
    if (m.isIdentity() && size == source.size()) return source;
    // The row-based fast path needs clamped edges, 8-bit pixels, no rotation or shear, and
    // positive scales, so that rows are read in increasing order.
    if (edges == Edges::clamp && !isDeep(source) && m.type() <= QTransform::TxScale && m.m11() > 0 && m.m22() > 0)
        return scaledAndMoved(source, m, size);
    // cv::Matx23d is the forward 2 × 3 map from source to target; warpAffine is called without
    // WARP_INVERSE_MAP, so it inverts the map itself.
    const cv::Matx23d matrix(m.m11(), m.m21(), m.dx(), m.m12(), m.m22(), m.dy());
    QImage out(size, source.format());
    cv::Mat target = view(out);
    cv::warpAffine(constView(source), target, matrix, target.size(), cv::INTER_LINEAR,
                   edges == Edges::clamp ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    return out;
}

void drawOver(QImage& target, const QImage& top, const QTransform& yUp)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter's transform takes the top image's rows through the y-up transform into the
    // target's rows.
    painter.setTransform(rowTransform(yUp, top.height(), target.height()));
    painter.drawImage(QPointF(0, 0), top);
}

void drawOver(QImage& target, const QImage& top, QPointF at)
{
    QPainter painter(&target);
    // `at` is the top image's bottom-left corner in y-up pixels, converted here to the row of its
    // top edge.
    painter.drawImage(QPointF(at.x(), target.height() - at.y() - top.height()), top);
}

void fillOver(QImage& target, const QRectF& rect, const QColor& color)
{
    QPainter painter(&target);
    // The rectangle is y-up; its top row is target height − y − height.
    painter.fillRect(QRectF(rect.x(), target.height() - rect.y() - rect.height(), rect.width(), rect.height()), color);
}

void fillOver(QImage& target, const QColor& color)
{
    fillOver(target, QRectF(0, 0, target.width(), target.height()), color);
}

QImage gaussianBlur(const QImage& imageIn, double sigma, Edges edges)
{
    // The copy gives the result its own pixels, since the paths below blur in place.
    QImage image = workingOrGrey(imageIn).copy();
    // Sigmas under 0.3 barely spread a pixel, so the copy is returned unblurred.
    if (sigma < 0.3 || image.isNull()) return image;
    const QImage::Format format = image.format();
    // Wide blurs run on a smaller copy: the result is as smooth, and the
    // cost stays that of a narrow blur.
    if (sigma > 12) {
        // For example sigma 36 gives factor 9: a 4-sigma blur on a copy a ninth the size, scaled
        // back up. Any sigma above 12 leaves a reduced sigma under 16/3, so the recursion goes one
        // level deep.
        const double factor = std::floor(sigma / 4);
        const QSize small(std::max(1, static_cast<int>(std::ceil(image.width() / factor))),
                          std::max(1, static_cast<int>(std::ceil(image.height() / factor))));
        const QImage reduced = gaussianBlur(resized(image, small), sigma / factor, edges);
        cv::Mat out = view(image);
        // The blurred small copy is enlarged straight into the full-size buffer, replacing its
        // pixels.
        cv::resize(constView(reduced), out, out.size(), 0, 0, cv::INTER_LINEAR);
        return image;
    }
    const int border = edges == Edges::clamp ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT;
    if (isDeep(image)) {
        // The box-blur kernel is 8-bit; deep pictures take OpenCV's Gaussian.
        cv::Mat pixels = view(image);
        // The blur reads a clone and writes into the image's own pixels.
        cv::GaussianBlur(pixels.clone(), pixels, cv::Size(0, 0), sigma, sigma, border);
        return image;
    }
    if (edges == Edges::transparent) {
        Blur::gaussian(image, sigma);
        return image;
    }
    // Three sigmas of replicated border let the blur see edge pixels extended past the picture;
    // the padding is cropped off afterwards.
    const int pad = static_cast<int>(std::ceil(3 * sigma));
    QImage padded(image.width() + 2 * pad, image.height() + 2 * pad, format);
    cv::Mat paddedView = view(padded);
    cv::copyMakeBorder(constView(image), paddedView, pad, pad, pad, pad, cv::BORDER_REPLICATE);
    Blur::gaussian(padded, sigma);
    return padded.copy(pad, pad, image.width(), image.height());
}

QImage motionBlurX(const QImage& imageIn, double radius)
{
    const QImage source = working(imageIn);
    // The box is 2r + 1 pixels wide: radius 2.4 gives r = 2 and a 5-pixel horizontal average.
    // Radii under 0.5 return the source unblurred.
    const int r = static_cast<int>(std::lround(radius));
    if (r < 1 || source.isNull()) return source;
    QImage image(source.size(), source.format());
    cv::Mat out = view(image);
    cv::blur(constView(source), out, cv::Size(2 * r + 1, 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    return image;
}

QImage dissolve(const QImage& from, const QImage& to, double t)
{
    const QImage a = working(from);
    const QImage b = to.convertToFormat(a.format());
    // t = 0 gives `from` and t = 1 gives `to`; out-of-range t is clamped. Both images must be the
    // same size.
    const double k = std::clamp(t, 0.0, 1.0);
    QImage out(a.size(), a.format());
    cv::Mat target = view(out);
    cv::addWeighted(constView(a), 1 - k, constView(b), k, 0, target);
    return out;
}

QImage blendWithAlphaMask(const QImage& input, const QImage& background, const QImage& maskImage)
{
    // Byte 3 of each 8-bit pixel is its alpha, which becomes the weight for `input`.
    const QImage mask = maskImage.convertToFormat(kFormat);
    return blend(input, background, [&](int x, int y) { return mask.constScanLine(y)[4 * x + 3]; });
}

QImage blendWithMask(const QImage& input, const QImage& background, const QImage& maskImage)
{
    // The grey value is the weight: white shows `input`, black shows `background`.
    const QImage mask = maskImage.convertToFormat(QImage::Format_Grayscale8);
    return blend(input, background, [&](int x, int y) { return mask.constScanLine(y)[x]; });
}

void colorControls(QImage& image, double saturation, double brightness)
{
    // Assigning the working image replaces the caller's image when a conversion was needed.
    image = working(image);
    if (isDeep(image)) colorControlsAs<std::uint16_t>(image, saturation, brightness);
    else colorControlsAs<std::uint8_t>(image, saturation, brightness);
}

QImage lumaMap(const QImage& imageIn, double gain, double bias)
{
    const QImage image = working(imageIn);
    return isDeep(image) ? lumaMapAs<std::uint16_t>(image, gain, bias) : lumaMapAs<std::uint8_t>(image, gain, bias);
}

QImage rgbSplit(const QImage& imageIn, double shift)
{
    const QImage image = working(imageIn);
    return isDeep(image) ? rgbSplitAs<std::uint16_t>(image, shift) : rgbSplitAs<std::uint8_t>(image, shift);
}

QImage roundedRect(QSize size, double radius, const QColor& color)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), radius, radius);
    return image;
}

QRect opaqueBounds(const QImage& imageIn)
{
    const QImage image = working(imageIn);
    return isDeep(image) ? opaqueBoundsAs<std::uint16_t>(image) : opaqueBoundsAs<std::uint8_t>(image);
}

}  // namespace vt::Kernels

namespace vt::Kernels {

namespace {

// Trilinear lookup of straight 0…1 values in a cube; `out` clamped.
inline void cubeLookup(const float* cube, int n, const float* in, float* out)
{
    float f[3];
    int i0[3];
    for (int c = 0; c < 3; ++c) {
        // Inputs are clamped to 0…1 and scaled to grid units.
        const float v = std::clamp(in[c], 0.0f, 1.0f) * static_cast<float>(n - 1);
        // Capping the cell at n − 2 lets the value 1 use the last cell with weight 1. For example
        // n = 33 gives v = 32, cell 31, f = 1.
        i0[c] = std::min(static_cast<int>(v), n - 2);
        f[c] = v - static_cast<float>(i0[c]);
    }
    // Entries are four floats each, with red varying fastest, then green, then blue.
    const std::size_t sr = 4, sg = 4 * static_cast<std::size_t>(n), sb = sg * static_cast<std::size_t>(n);
    const float* base = cube + i0[0] * sr + i0[1] * sg + i0[2] * sb;
    for (int c = 0; c < 3; ++c) {
        const float c00 = base[c] + (base[sr + c] - base[c]) * f[0];
        const float c10 = base[sg + c] + (base[sg + sr + c] - base[sg + c]) * f[0];
        const float c01 = base[sb + c] + (base[sb + sr + c] - base[sb + c]) * f[0];
        const float c11 = base[sb + sg + c] + (base[sb + sg + sr + c] - base[sb + sg + c]) * f[0];
        const float c0 = c00 + (c10 - c00) * f[1];
        const float c1 = c01 + (c11 - c01) * f[1];
        out[c] = std::clamp(c0 + (c1 - c0) * f[2], 0.0f, 1.0f);
    }
}

// The cube over 8-bit pixels, the common case of video frames: the grid
// cell and weight of every byte value come from a table, and the four
// channels of an entry are interpolated together as one vector.
QImage applyCube8(const QImage& image, const float* cube, int n)
{
    QImage target(image.size(), image.format());
    typedef float v4 __attribute__((vector_size(16)));
    // Each byte value's grid cell and weight are computed once for the whole image rather than for
    // every pixel.
    int cell[256];
    float weight[256];
    for (int v = 0; v < 256; ++v) {
        const float g = static_cast<float>(v) / 255.0f * static_cast<float>(n - 1);
        const int i = std::min(static_cast<int>(g), n - 2);
        cell[v] = i;
        weight[v] = g - static_cast<float>(i);
    }
    const int sg = n, sb = n * n;
    typedef int i4 __attribute__((vector_size(16)));
    const v4* entries = reinterpret_cast<const v4*>(cube);
    const v4 zero{0, 0, 0, 0}, one{1, 1, 1, 1}, half{0.5f, 0.5f, 0.5f, 0.5f};
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = image.constScanLine(y);
        std::uint8_t* p = target.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4, s += 4) {
            const int a = s[3];
            p[3] = static_cast<std::uint8_t>(a);
            // Fully transparent pixels stay transparent black without a lookup.
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            int r = s[2], g = s[1], b = s[0];
            // For example a = 128, r = 64 gives (64 · 255 + 64) / 128 = 128, the straight value.
            if (a != 255) {  // straight values of a premultiplied pixel
                r = std::min(255, (r * 255 + a / 2) / a);
                g = std::min(255, (g * 255 + a / 2) / a);
                b = std::min(255, (b * 255 + a / 2) / a);
            }
            const float fr = weight[r], fg = weight[g], fb = weight[b];
            // Each v4 is one entry (r, g, b and its fourth float), so the offsets here count
            // entries rather than floats.
            const v4* e = entries + cell[r] + cell[g] * sg + cell[b] * sb;
            const v4 c00 = e[0] + (e[1] - e[0]) * fr;
            const v4 c10 = e[sg] + (e[sg + 1] - e[sg]) * fr;
            const v4 c01 = e[sb] + (e[sb + 1] - e[sb]) * fr;
            const v4 c11 = e[sb + sg] + (e[sb + sg + 1] - e[sb + sg]) * fr;
            const v4 c0 = c00 + (c10 - c00) * fg;
            const v4 c1 = c01 + (c11 - c01) * fg;
            v4 out = c0 + (c1 - c0) * fb;
            out = out < zero ? zero : out;
            out = out > one ? one : out;
            // Multiplying by alpha premultiplies again; the conversion truncates, so the added
            // half rounds to nearest.
            const i4 bytes = __builtin_convertvector(out * static_cast<float>(a) + half, i4);
            // The vector holds red, green, blue, and the bytes are written back in B, G, R order.
            p[2] = static_cast<std::uint8_t>(bytes[0]);
            p[1] = static_cast<std::uint8_t>(bytes[1]);
            p[0] = static_cast<std::uint8_t>(bytes[2]);
        }
    }
    return target;
}

// Screen of two same-format pictures, `b` weighted by k: 1 − (1 − a)(1 − k·b).
template <typename T>
void screenAs(QImage& a, const QImage& b, double k)
{
    constexpr double max = sizeof(T) == 1 ? 255.0 : 65535.0;
    for (int y = 0; y < a.height(); ++y) {
        T* p = row<T>(a, y);
        const T* q = row<T>(b, y);
        for (int i = 0; i < 4 * a.width(); ++i) {
            // Alpha is left as it is.
            if (i % 4 == 3) continue;
            // For example 8-bit p = 128, q = 128, k = 1 gives 255 − 127 · 127 / 255 ≈ 191.7,
            // stored as 192.
            const double v = max - (max - p[i]) * (max - k * q[i]) / max;
            // The result is clamped to the pixel's own alpha so it stays premultiplied.
            p[i] = static_cast<T>(std::clamp(v, 0.0, static_cast<double>(p[i - i % 4 + 3])) + 0.5);
        }
    }
}

}  // namespace

void applyCube(QImage& image, const std::vector<float>& cube, int n)
{
    // A grid under 2 a side, or a vector shorter than 4n³ floats (four per entry), leaves the
    // image untouched.
    if (n < 2 || cube.size() < static_cast<std::size_t>(4 * n * n * n)) return;
    image = working(image);
    if (!isDeep(image)) {
        // Into a new image: a shared picture is read, never copied first.
        image = applyCube8(image, cube.data(), n);
        return;
    }
    // The callback gets three colour values per pixel and writes the looked-up values back through
    // the same pointer.
    mapColors(image, [&](float* rgb, int, int) {
        const float in[3] = {rgb[0], rgb[1], rgb[2]};
        cubeLookup(cube.data(), n, in, rgb);
    });
}

QImage unsharpMask(const QImage& imageIn, double sigma, double amount)
{
    const QImage image = working(imageIn);
    const QImage blurred = gaussianBlur(image, sigma, Edges::clamp);
    QImage out(image.size(), image.format());
    cv::Mat target = view(out);
    // The result is image + amount · (image − blurred); OpenCV saturates it to the channel range.
    cv::addWeighted(constView(image), 1 + amount, constView(blurred), -amount, 0, target);
    return out;
}

void vignette(QImage& image, QPointF center, double radius, double intensity, double falloff)
{
    const int height = image.height();
    const double f = std::clamp(falloff, 0.0, 1.0);
    // The darkening ramps from radius · (1 − f) out to radius · (1 + f). For example radius 100
    // and falloff 0.5 give a ramp from 50 to 150.
    const double inner = radius * (1 - f);
    const double span = std::max(2 * radius * f, 1e-6);
    // The centre is y-up, turned into a row for the loop's y.
    const double cx = center.x(), cyRows = height - center.y();
    mapColors(image, [&](float* rgb, int x, int y) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cyRows);
        const double t = std::clamp((d - inner) / span, 0.0, 1.0);
        // A smoothstep; at d = 100 in the example above, t = 0.5 and s = 0.5, so intensity 0.6
        // scales colours by 0.7.
        const double s = t * t * (3 - 2 * t);
        const float k = static_cast<float>(1 - std::clamp(intensity, 0.0, 1.0) * s);
        for (int c = 0; c < 3; ++c) rgb[c] *= k;
    });
}

QImage bloom(const QImage& imageIn, double sigma, double intensity)
{
    // The copy gives the image its own pixels, since screenAs() writes in place.
    QImage image = working(imageIn).copy();
    const QImage glow = gaussianBlur(image, sigma, Edges::clamp);
    if (isDeep(image)) screenAs<std::uint16_t>(image, glow, intensity);
    else screenAs<std::uint8_t>(image, glow, intensity);
    return image;
}

void softLight(QImage& image, const QImage& topIn)
{
    const QImage top = topIn.convertToFormat(QImage::Format_Grayscale8);
    mapColors(image, [&](float* rgb, int x, int y) {
        // The grey overlay's value sets the direction: below 0.5 darkens the base, above 0.5
        // lightens it, and exactly 0.5 leaves it unchanged.
        const float g = top.constScanLine(y)[x] / 255.0f;
        for (int c = 0; c < 3; ++c) {
            const float b = rgb[c];
            if (g <= 0.5f) {
                rgb[c] = b - (1 - 2 * g) * b * (1 - b);
            } else {
                // For bases up to 0.25 the lightening target is a cubic; above that it is √b.
                const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
                rgb[c] = b + (2 * g - 1) * (d - b);
            }
        }
    });
}

std::array<double, 3> averageColor(const QImage& imageIn)
{
    std::array<double, 3> sum{};
    // A null image averages to zeros, which also avoids dividing by a zero pixel count.
    if (imageIn.isNull()) return sum;
    // The copy gives mapColors() a mutable image without touching the caller's.
    QImage image = working(imageIn).copy();
    mapColors(image, [&](float* rgb, int, int) {
        for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
    });
    const double count = static_cast<double>(image.width()) * image.height();
    for (double& v : sum) v /= count;
    return sum;
}

}  // namespace vt::Kernels
