/*
 * Builds flat-colour test charts, codes them into short videos and reads them back. chartPatches
 * lays a fixed table of named colours onto a five-column grid, and chartPicture or hlgChartPicture
 * paints that grid as 8-bit standard signal or 16-bit HLG signal. makeChartVideo hands the picture
 * and a Coding's ffmpeg options to makeMedia. decodedRgb then has ffmpeg read one frame back into
 * RGB with a matrix and range given by the caller. middleHalf, meanColour and channelDifference
 * compare each patch of that frame with the colour chartPatches gave it, so chartPatches and the
 * picture must be given the same size for the rectangles to line up.
 */
#include "support/ColourCharts.h"

#include "support/TestVideos.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace vt::test {

namespace {

// One chart entry: its label and its 8-bit red, green and blue levels.
struct Named {
    const char* name;
    int r, g, b;
};

// Colour bars at 75 %, primaries, skin tones from light to dark, greys.
constexpr Named kPatches[] = {
    {"white 75%", 191, 191, 191}, {"yellow 75%", 191, 191, 0}, {"cyan 75%", 0, 191, 191}, {"green 75%", 0, 191, 0},
    {"magenta 75%", 191, 0, 191}, {"red 75%", 191, 0, 0},      {"blue 75%", 0, 0, 191},    {"red", 254, 0, 0},
    {"green", 0, 254, 0},         {"blue", 0, 0, 254},         {"skin C68642", 198, 133, 66}, {"skin E0AC69", 224, 172, 105},
    {"skin 8D5524", 141, 85, 36}, {"skin F1C27D", 241, 194, 125}, {"magenta", 253, 0, 253}, {"grey 16", 16, 16, 16},
    {"grey 64", 64, 64, 64},      {"grey 128", 128, 128, 128}, {"grey 192", 192, 192, 192}, {"white", 253, 253, 253},
};
// With the 20 entries of kPatches this gives four rows.
constexpr int kColumns = 5;

// Keeps letters and digits, lowercased, and turns any other byte into a dash, so "white 75%"
// becomes "white-75-"; different names can give the same slug.
std::string slug(const std::string& name)
{
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '-';
    return out;
}

// The standard HLG placement, written from BT.2100, BT.2087 and BT.2408.
constexpr double hlgA = 0.17883277, hlgB = 0.28466892, hlgC = 0.55991073;

// The HLG curve from linear scene light in 0..1 to signal: a square root up to 1/12, a logarithm
// above it; both branches give 0.5 at 1/12, and 1 maps to 1.
double hlgOetf(double e) { return e <= 1.0 / 12 ? std::sqrt(3 * e) : hlgA * std::log(12 * e - hlgB) + hlgC; }

std::array<double, 3> hlgOf(const QColor& standard)
{
    // Inverts the log branch at signal 0.75: exp((0.75 - c) / a) is about 2.895, and adding b and
    // dividing by 12 gives about 0.265.
    const double white = (std::exp((0.75 - hlgC) / hlgA) + hlgB) / 12;  // scene light at 75 % of the signal
    const double r = std::pow(standard.redF(), 2.4), g = std::pow(standard.greenF(), 2.4), bl = std::pow(standard.blueF(), 2.4);
    // Each row sums to 1, so greys stay neutral: white (1,1,1) becomes 0.265 in every channel,
    // which hlgOetf takes back to 0.75.
    const std::array<double, 3> wide{0.6274 * r + 0.3293 * g + 0.0433 * bl, 0.0691 * r + 0.9195 * g + 0.0114 * bl,
                                     0.0164 * r + 0.0880 * g + 0.8956 * bl};
    std::array<double, 3> out{};
    // The clamp keeps hlgOetf's input within 0..1, where its square root and logarithm are
    // defined.
    for (int i = 0; i < 3; ++i) out[std::size_t(i)] = hlgOetf(std::clamp(wide[std::size_t(i)] * white, 0.0, 1.0));
    return out;
}

}  // namespace

QColor hlgOfStandard(const QColor& standard)
{
    const auto hlg = hlgOf(standard);
    return QColor::fromRgbF(float(hlg[0]), float(hlg[1]), float(hlg[2]));
}

std::vector<Patch> chartPatches(QSize size)
{
    const int count = static_cast<int>(std::size(kPatches));
    // Rounds up, so a partial last row still gets its own band: 20 patches give 4 rows and 21
    // would give 5.
    const int rows = (count + kColumns - 1) / kColumns;
    std::vector<Patch> out;
    for (int i = 0; i < count; ++i) {
        const int col = i % kColumns, row = i / kColumns;
        // Both edges come from integer division of the whole size, so neighbouring patches meet
        // exactly and together cover every pixel even when the size does not divide evenly. At
        // 640x360, column 2 of row 1 spans x 256..383 and y 90..179.
        const QRect where(QPoint(col * size.width() / kColumns, row * size.height() / rows),
                          QPoint((col + 1) * size.width() / kColumns - 1, (row + 1) * size.height() / rows - 1));
        out.push_back({kPatches[i].name, QColor(kPatches[i].r, kPatches[i].g, kPatches[i].b), where});
    }
    return out;
}

QImage chartPicture(QSize size)
{
    // The image starts uninitialised, and the patches painted below cover all of it.
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (const Patch& p : chartPatches(size)) painter.fillRect(p.where, p.colour);
    return picture;
}

QImage hlgChartPicture(QSize size)
{
    // RGBX64 holds one QRgba64 per pixel, which the loop writes straight into each scan line.
    QImage picture(size, QImage::Format_RGBX64);
    for (const Patch& p : chartPatches(size)) {
        const auto hlg = hlgOf(p.colour);
        // Rounds the 0..1 signal to 16 bits: 0.75 gives 49151.
        const auto level = [](double v) { return static_cast<quint16>(std::lround(v * 65535)); };
        const QRgba64 signal = QRgba64::fromRgba64(level(hlg[0]), level(hlg[1]), level(hlg[2]), 65535);
        for (int y = p.where.top(); y <= p.where.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgba64*>(picture.scanLine(y));
            // right() is inclusive, so the end pointer is one past it.
            std::fill(row + p.where.left(), row + p.where.right() + 1, signal);
        }
    }
    return picture;
}

std::vector<Coding> standardCodings()
{
    const std::string x264 = " -c:v libx264 -preset ultrafast -crf 4 -g 10 ";
    const std::string tags709 = "-color_primaries bt709 -color_trc bt709 -colorspace bt709 ";
    // The two untagged SD entries differ only in orientation, 854x480 against 480x854, and both
    // keep bt601.
    return {
        {"BT.709 video range", {360, 640}, "-vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p" + x264 + tags709 + "-color_range tv", "bt709", "tv"},
        {"BT.709 full range", {360, 640}, "-vf scale=out_color_matrix=bt709:out_range=pc,format=yuv420p" + x264 + tags709 + "-color_range pc", "bt709", "pc"},
        {"BT.601 SD", {640, 480}, "-vf scale=out_color_matrix=bt601:out_range=tv,format=yuv420p" + x264 +
                                      "-color_primaries smpte170m -color_trc smpte170m -colorspace smpte170m -color_range tv", "bt601", "tv"},
        {"untagged HD", {1280, 720}, "-vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p" + x264, "bt709", "tv"},
        {"untagged SD", {854, 480}, "-vf scale=out_color_matrix=bt601:out_range=tv,format=yuv420p" + x264, "bt601", "tv"},
        {"untagged SD upright", {480, 854}, "-vf scale=out_color_matrix=bt601:out_range=tv,format=yuv420p" + x264, "bt601", "tv"},
    };
}

Coding bt709Coding(QSize size)
{
    // Starts from the table's first entry, tagged BT.709 video range, and appends the size to the
    // name, for example "BT.709 video range 1920x1080", so that each size gets its own files.
    Coding coding = standardCodings().front();
    coding.name += " " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    coding.size = size;
    return coding;
}

Coding hlgCoding(QSize size)
{
    // The trailing true makes makeChartVideo paint the HLG chart. These options convert to 10-bit
    // 4:2:0 BT.2020 and tag the arib-std-b67 transfer.
    return {"HLG BT.2020 10-bit", size,
            "-vf scale=out_color_matrix=bt2020:out_range=tv,format=yuv420p10le -c:v libx265 -preset ultrafast "
            "-x265-params log-level=error:crf=4 -color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc -color_range tv",
            "bt2020", "tv", true};
}

std::filesystem::path makeStillVideo(const TempDir& dir, const std::string& name, const QImage& picture, const Coding& coding)
{
    // The still and the video share the slug of `name`, so two names with the same slug overwrite
    // each other's files.
    const auto still = dir / (slug(name) + ".png");
    if (!picture.save(QString::fromStdString(still.string()))) throw std::runtime_error("Couldn't write " + still.string());
    // -loop 1 repeats the single image at 10 frames a second, and -t 1 stops it after one second,
    // before coding's options convert and encode it.
    return makeMedia(dir / (slug(name) + ".mp4"),
                     "-loop 1 -framerate 10 -i " + shellQuote(still.string()) + " -t 1 " + coding.encode);
}

std::filesystem::path makeChartVideo(const TempDir& dir, const Coding& coding)
{
    return makeStillVideo(dir, coding.name, coding.hlg ? hlgChartPicture(coding.size) : chartPicture(coding.size), coding);
}

QImage decodedRgb(const std::filesystem::path& video, double seconds, const std::string& matrix, const std::string& range)
{
    // The name carries the time in whole milliseconds, truncated, so reading 0.5 s of clip.mp4
    // writes clip-500-rgb.png beside it, and different times of one video do not collide.
    const auto png = video.parent_path() / (video.stem().string() + "-" + std::to_string(int(seconds * 1000)) + "-rgb.png");
    // -ss placed before -i seeks in the input. in_color_matrix and in_range set how the scaler
    // reads YCbCr, so the result follows the given matrix and range rather than the file's tags.
    makeMedia(png, "-ss " + std::to_string(seconds) + " -i " + shellQuote(video.string()) +
                       " -frames:v 1 -vf scale=in_color_matrix=" + matrix + ":in_range=" + range +
                       ":flags=bicubic+accurate_rnd+full_chroma_int,format=rgb24");
    return QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
}

QRect middleHalf(const QRect& where)
{
    // Trims a quarter of the width and of the height from each side, and neither size drops below
    // 1: a 128x90 patch at (256, 90) gives 64x45 at (288, 112).
    return {where.x() + where.width() / 4, where.y() + where.height() / 4, std::max(where.width() / 2, 1), std::max(where.height() / 2, 1)};
}

QColor meanColour(const QImage& picture, const QRect& where)
{
    // Clipping to the picture keeps pixel() in range; a rectangle wholly outside leaves nothing to
    // sum.
    const QRect middle = where & picture.rect();
    double sum[3] = {};
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    // The floor of 1 avoids dividing by zero, so an empty area gives black.
    const double n = std::max<double>(middle.width() * middle.height(), 1);
    return QColor(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n)));
}

int channelDifference(const QColor& a, const QColor& b)
{
    // Takes the worst single channel rather than a sum: (191,191,0) against (189,193,3) gives 3.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}  // namespace vt::test
