#include "platform/media/PictureSignal.h"

#include "platform/media/WideClones.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace vt::media {

namespace {

// BT.2100 HLG: scene light 0…1 to the signal and back.
constexpr double hlgA = 0.17883277, hlgB = 0.28466892, hlgC = 0.55991073;

double hlgOetf(double e) { return e <= 1.0 / 12 ? std::sqrt(3 * e) : hlgA * std::log(12 * e - hlgB) + hlgC; }
double hlgInverseOetf(double v) { return v <= 0.5 ? v * v / 3 : (std::exp((v - hlgC) / hlgA) + hlgB) / 12; }

// BT.2100 PQ: the signal to cd/m².
double pqEotf(double v)
{
    constexpr double m1 = 0.1593017578125, m2 = 78.84375, c1 = 0.8359375, c2 = 18.8515625, c3 = 18.6875;
    const double p = std::pow(std::clamp(v, 0.0, 1.0), 1 / m2);
    return 10000 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1 / m1);
}

// Scene light of standard white inside HLG: where the signal is 75 %.
const double hlgWhite = hlgInverseOetf(0.75);
// Standard white on the PQ scale, in cd/m².
constexpr double pqWhite = 203;
// The tone map's knee, in linear light relative to standard white.
constexpr float kneeLevel = 0.9f;

// Light is linear and relative to standard white (1) throughout; the
// brightest each signal can code.
float peakOf(PictureSignal signal)
{
    return float(signal == PictureSignal::hlg ? 1 / hlgWhite : signal == PictureSignal::pq ? 10000 / pqWhite : 1.0);
}

constexpr int kSteps = 4096;

// Standard 8-bit codes of light 0…1 are looked up by the float's exponent
// and its top mantissa bits: each step is between 1/1024 and 1/512 of the
// light itself, as fine near black as near white, and finding one takes no
// square root. Light below the first step codes as 0.
constexpr int kMantissaBits = 9;
constexpr int kCodeShift = 23 - kMantissaBits;
constexpr std::uint32_t kDarkestBits = 0x34800000u;  // 2^-22, under half a level
constexpr std::uint32_t kWhiteBits = 0x3f800000u;    // 1.0
constexpr std::size_t kCodeEntries = ((kWhiteBits - kDarkestBits) >> kCodeShift) + 1;

// Every curve sampled once: codes to light, and light to codes (16-bit ones
// read at the light's square root, where the curves are gentle and steps
// stay fine near black; 8-bit standard ones by the light's bits, above).
struct Tables {
    std::array<float, 256> standardLight8{};
    // By signal, every 16-bit code: saturated colours come back from wide
    // primaries as small differences of large values, and standard range's
    // steep start near black shows any error in them.
    std::array<std::vector<float>, 3> light16;
    std::array<std::uint32_t, kCodeEntries> standardCode8{};  // a word each, for vector lookups
    std::array<std::array<float, kSteps + 1>, 2> code{};  // standard and HLG, 0…1

    Tables()
    {
        for (int v = 0; v < 256; ++v) standardLight8[std::size_t(v)] = float(std::pow(v / 255.0, 2.4));
        for (auto& table : light16) table.resize(65536);
        for (int i = 0; i < 65536; ++i) {
            const double v = i / 65535.0;
            light16[0][std::size_t(i)] = float(std::pow(v, 2.4));
            light16[1][std::size_t(i)] = float(hlgInverseOetf(v) / hlgWhite);
            light16[2][std::size_t(i)] = float(pqEotf(v) / pqWhite);
        }
        for (int i = 0; i <= kSteps; ++i) {
            const double light = std::pow(double(i) / kSteps, 2);
            code[0][std::size_t(i)] = float(std::pow(light, 1 / 2.4));
            code[1][std::size_t(i)] = float(hlgOetf(light));  // light here is HLG scene light, 0…1
        }
        // Each entry holds the code of the middle of the lights it stands for.
        for (std::size_t i = 0; i < kCodeEntries; ++i) {
            const std::uint32_t bits = kDarkestBits + (std::uint32_t(i) << kCodeShift) + (1u << (kCodeShift - 1));
            const double light = std::min(double(std::bit_cast<float>(bits)), 1.0);
            standardCode8[i] = std::uint32_t(std::lround(std::pow(light, 1 / 2.4) * 255));
        }
    }
};

const Tables& tables()
{
    static const Tables made;
    return made;
}

using Matrix = std::array<float, 9>;
// Linear BT.709 to BT.2020 primaries (BT.2087), and back by its exact
// inverse: with the rounded published inverse, colours with a channel at
// zero would not come back to zero, and standard range's steep start near
// black would show it.
constexpr std::array<double, 9> wide{0.6274, 0.3293, 0.0433, 0.0691, 0.9195, 0.0114, 0.0164, 0.0880, 0.8956};
constexpr Matrix toWide{float(wide[0]), float(wide[1]), float(wide[2]), float(wide[3]), float(wide[4]),
                        float(wide[5]), float(wide[6]), float(wide[7]), float(wide[8])};

Matrix inverseOf(const std::array<double, 9>& m)
{
    const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    const std::array<double, 9> adjugate{c0, m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                                         c1, m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                                         c2, m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    Matrix out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(adjugate[i] / det);
    return out;
}

const Matrix toNarrow = inverseOf(wide);

inline void apply(const Matrix& m, float* rgb)
{
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    rgb[0] = m[0] * r + m[1] * g + m[2] * b;
    rgb[1] = m[3] * r + m[4] * g + m[5] * b;
    rgb[2] = m[6] * r + m[7] * g + m[8] * b;
}

// kneeReinhard (see the header): `peak` is the brightest light the source
// signal can code, which lands on standard white. Colours outside the
// narrower gamut are clipped to it (by the encoding after this).
inline void kneeReinhard(float* rgb, float peak)
{
    const float m = std::max(rgb[0], std::max(rgb[1], rgb[2]));
    if (m <= kneeLevel) return;
    const float x = (m - kneeLevel) / (1 - kneeLevel);
    const float w = std::max((peak - kneeLevel) / (1 - kneeLevel), 1.0f);
    const float eased = kneeLevel + (1 - kneeLevel) * std::min(x * (1 + x / (w * w)) / (1 + x), 1.0f);
    for (int c = 0; c < 3; ++c) rgb[c] *= eased / m;
}

// Where red and blue sit in a pixel of a layout, and its full scale.
struct Places {
    int red, blue;
    float scale;
};

Places placesOf(PixelRows::Layout layout)
{
    return layout == PixelRows::Layout::bgra8 ? Places{2, 0, 255.0f} : Places{0, 2, 65535.0f};
}

// One row in as light (per `from`) and alpha 0…1.
template <class T>
void readRow(const T* p, int width, Places at, PictureSignal from, bool premultiplied, float* rgb, float* alpha)
{
    const Tables& t = tables();
    const auto& light16 = t.light16[std::size_t(from)];
    const auto light = [&](unsigned code) {
        if constexpr (sizeof(T) == 1) return t.standardLight8[std::min(code, 255u)];
        else return light16[std::min(code, 65535u)];
    };
    for (int x = 0; x < width; ++x, p += 4, rgb += 3) {
        alpha[x] = p[3] / at.scale;
        if (!premultiplied || p[3] == T(at.scale)) {
            rgb[0] = light(p[at.red]);
            rgb[1] = light(p[1]);
            rgb[2] = light(p[at.blue]);
            continue;
        }
        // Premultiplied colour is taken back to the colour it stands for.
        const float unit = p[3] > 0 ? at.scale / p[3] : 0.0f;
        rgb[0] = light(unsigned(p[at.red] * unit + 0.5f));
        rgb[1] = light(unsigned(p[1] * unit + 0.5f));
        rgb[2] = light(unsigned(p[at.blue] * unit + 0.5f));
    }
}

// Light 0…1 at its square root, in the tables' steps.
inline float step(float light) { return std::sqrt(std::min(std::max(light, 0.0f), 1.0f)) * kSteps; }

// Light (clamped to 0…1) as a standard 8-bit code.
inline std::uint8_t standardCode(const Tables& t, float light)
{
    const float darkest = std::bit_cast<float>(kDarkestBits);
    float v = light > darkest ? light : darkest;  // also below zero, and not a number
    v = v < 1.0f ? v : 1.0f;
    return std::uint8_t(t.standardCode8[(std::bit_cast<std::uint32_t>(v) - kDarkestBits) >> kCodeShift]);
}

// One row of light out, coded in `to`.
template <class T>
void writeRow(T* p, int width, Places at, PictureSignal to, bool premultiplied, const float* rgb, const float* alpha)
{
    const Tables& t = tables();
    const int channel[3] = {at.red, 1, at.blue};
    // The common case, HDR pictures brought into standard range: opaque
    // pixels are the same premultiplied or not.
    const bool quick = sizeof(T) == 1 && to == PictureSignal::standard;
    const bool hlg = to == PictureSignal::hlg;
    const auto& curve = t.code[hlg ? 1 : 0];
    const float toScene = hlg ? float(hlgWhite) : 1.0f;
    for (int x = 0; x < width; ++x, p += 4, rgb += 3) {
        if (quick && (!premultiplied || alpha[x] == 1.0f)) {
            for (int c = 0; c < 3; ++c) p[channel[c]] = static_cast<T>(standardCode(t, rgb[c]));
            p[3] = static_cast<T>(alpha[x] * 255 + 0.5f);
            continue;
        }
        const float k = (premultiplied ? alpha[x] : 1.0f) * at.scale;
        if (k == 0) {  // nothing covered, as most of a caption layer
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const float u = step(rgb[c] * toScene);
            const int i = std::min(static_cast<int>(u), kSteps - 1);
            const float code = curve[std::size_t(i)] + (curve[std::size_t(i) + 1] - curve[std::size_t(i)]) * (u - float(i));
            p[channel[c]] = static_cast<T>(code * k + 0.5f);
        }
        p[3] = static_cast<T>(alpha[x] * at.scale + 0.5f);
    }
}

// Light of one signal into the primaries of another, tone-mapped into
// standard range when it goes there from HDR.
void mixRow(PictureSignal from, PictureSignal to, float* rgb, int width)
{
    const bool wideIn = from != PictureSignal::standard, wideOut = to != PictureSignal::standard;
    if (wideIn == wideOut) return;
    if (wideOut) {
        for (int x = 0; x < width; ++x, rgb += 3) apply(toWide, rgb);
        return;
    }
    const float peak = peakOf(from);
    for (int x = 0; x < width; ++x, rgb += 3) {
        apply(toNarrow, rgb);
        kneeReinhard(rgb, peak);
    }
}

// Opaque HDR pixels from a decoder's planes into standard 8-bit ones, the
// way every HDR picture read for a standard-range frame takes. It is the
// arithmetic of the general path, in three passes over planes of light that
// the compiler can widen to vectors: the general path reads, mixes and
// writes a pixel at a time, and took a third of an export's time.

// The light of each channel.
VT_WIDE_CLONES void readPlanes(const std::uint16_t* __restrict pr, const std::uint16_t* __restrict pg, const std::uint16_t* __restrict pb,
                               int width, const float* __restrict light, float* __restrict r, float* __restrict g, float* __restrict b)
{
    for (int x = 0; x < width; ++x) {
        r[x] = light[pr[x]];
        g[x] = light[pg[x]];
        b[x] = light[pb[x]];
    }
}

// mixRow and kneeReinhard for planes: a colour at or under the knee is
// multiplied by 1, which leaves it as it is.
VT_WIDE_CLONES void narrowOpaque(float* __restrict r, float* __restrict g, float* __restrict b, int width, float peak)
{
    const Matrix& m = toNarrow;
    const float w = std::max((peak - kneeLevel) / (1 - kneeLevel), 1.0f);
    for (int x = 0; x < width; ++x) {
        const float nr = m[0] * r[x] + m[1] * g[x] + m[2] * b[x];
        const float ng = m[3] * r[x] + m[4] * g[x] + m[5] * b[x];
        const float nb = m[6] * r[x] + m[7] * g[x] + m[8] * b[x];
        const float most = std::max(nr, std::max(ng, nb));
        const float over = (most - kneeLevel) / (1 - kneeLevel);
        const float eased = kneeLevel + (1 - kneeLevel) * std::min(over * (1 + over / (w * w)) / (1 + over), 1.0f);
        const float k = most > kneeLevel ? eased / std::max(most, kneeLevel) : 1.0f;
        r[x] = nr * k;
        g[x] = ng * k;
        b[x] = nb * k;
    }
}

// standardCode() of each channel, as B G R A. The lights are first made
// table places, in their own rows, so that both loops are plain enough to
// widen.
VT_WIDE_CLONES void writeOpaque(float* __restrict r, float* __restrict g, float* __restrict b, int width,
                                const std::uint32_t* __restrict codes, std::uint8_t* __restrict out)
{
    const float darkest = std::bit_cast<float>(kDarkestBits);
    for (float* row : {r, g, b})
        for (int x = 0; x < width; ++x) {
            float v = row[x] > darkest ? row[x] : darkest;
            v = v < 1.0f ? v : 1.0f;
            row[x] = std::bit_cast<float>((std::bit_cast<std::uint32_t>(v) - kDarkestBits) >> kCodeShift);
        }
    const auto place = [](const float* row, int x) { return std::bit_cast<std::uint32_t>(row[x]); };
    auto* pixel = reinterpret_cast<std::uint32_t*>(out);
    for (int x = 0; x < width; ++x)
        pixel[x] = codes[place(b, x)] | codes[place(g, x)] << 8 | codes[place(r, x)] << 16 | 0xff000000u;
}

const std::uint8_t* rowOf(const PixelRows& rows, int y) { return rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.bytesPerLine; }

}  // namespace

void convertSignal(PictureSignal from, const PixelRows& in, PictureSignal to, const PixelRows& out, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    const Places inAt = placesOf(in.layout), outAt = placesOf(out.layout);
    std::vector<float> rgb(static_cast<std::size_t>(width) * 3), alpha(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = rowOf(in, y);
        auto* target = const_cast<std::uint8_t*>(rowOf(out, y));
        if (in.layout == PixelRows::Layout::bgra8) readRow(source, width, inAt, from, in.premultiplied, rgb.data(), alpha.data());
        else readRow(reinterpret_cast<const std::uint16_t*>(source), width, inAt, from, in.premultiplied, rgb.data(), alpha.data());
        mixRow(from, to, rgb.data(), width);
        if (out.layout == PixelRows::Layout::bgra8) writeRow(target, width, outAt, to, out.premultiplied, rgb.data(), alpha.data());
        else writeRow(reinterpret_cast<std::uint16_t*>(target), width, outAt, to, out.premultiplied, rgb.data(), alpha.data());
    }
}

void standardOfPlanes(PictureSignal from, const std::array<const std::uint8_t*, 3>& rgb, int planeBytesPerLine,
                      const PixelRows& out, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    const Tables& t = tables();
    std::vector<float> r(static_cast<std::size_t>(width)), g(r.size()), b(r.size());
    for (int y = 0; y < height; ++y) {
        const auto plane = [&](std::size_t i) {
            return reinterpret_cast<const std::uint16_t*>(rgb[i] + static_cast<std::ptrdiff_t>(y) * planeBytesPerLine);
        };
        readPlanes(plane(0), plane(1), plane(2), width, t.light16[std::size_t(from)].data(), r.data(), g.data(), b.data());
        narrowOpaque(r.data(), g.data(), b.data(), width, peakOf(from));
        writeOpaque(r.data(), g.data(), b.data(), width, t.standardCode8.data(), const_cast<std::uint8_t*>(rowOf(out, y)));
    }
}

std::array<double, 3> hlgOfStandard(const std::array<double, 3>& rgb)
{
    float light[3];
    for (int c = 0; c < 3; ++c) light[c] = float(std::pow(std::clamp(rgb[std::size_t(c)], 0.0, 1.0), 2.4));
    apply(toWide, light);
    std::array<double, 3> out{};
    for (int c = 0; c < 3; ++c) out[std::size_t(c)] = hlgOetf(std::clamp(double(light[c]) * hlgWhite, 0.0, 1.0));
    return out;
}

}  // namespace vt::media
