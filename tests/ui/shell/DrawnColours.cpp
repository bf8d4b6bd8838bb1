/*
 * Reads colours back from the pixels a window has painted, for tests that judge contrast and
 * fills. Each reader grabs a rectangle of the widget through its top-level window and tallies the
 * pixels by colour. drawnColours takes the most common colour as the fill and the one farthest
 * from it in luminance as the ink. rowFills does the same per row. edgeContrast finds the panel
 * from the rim and measures the shape's four sides against it, all through contrast, which uses
 * sRGB relative luminance.
 */
#include "DrawnColours.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vt::test {

namespace {

QImage drawn(QWidget& widget, QRect area)
{
    QWidget* window = widget.window();
    // The area is mapped into window coordinates and grabbed from the window, so the result shows
    // what the window composes there, not the widget rendered alone.
    return window->grab(QRect(widget.mapTo(window, area.topLeft()), area.size())).toImage().convertToFormat(QImage::Format_RGB32);
}

using Counts = std::map<QRgb, int>;

Counts::const_iterator mostCommon(const Counts& counts)
{
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
}

}  // namespace

QImage heldPicture(QWidget& window)
{
    // Under a display server the picture shown is the server's: a scroll
    // moves the pixels there, and the store's own image keeps them unmoved.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QScreen* screen = window.screen();
        return screen ? screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // The offscreen platform keeps no server picture, so the backing store's image is the only
    // record of what was last painted.
    QBackingStore* store = window.backingStore();
    const auto* held = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    // A copy of its own: the window paints on in the one it holds.
    return held ? held->copy().convertToFormat(QImage::Format_RGB32) : QImage();
}

DrawnColours drawnColours(QWidget& widget) { return drawnColours(widget, widget.rect()); }

DrawnColours drawnColours(QWidget& widget, QRect area)
{
    const QImage shot = drawn(widget, area);
    Counts counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y) | 0xff000000u];
    DrawnColours out;
    // Counts are empty only for an empty area, which leaves fill, ink and share at zero.
    if (counts.empty()) return out;
    const auto most = mostCommon(counts);
    out.fill = most->first;
    // For a 100×20 button with 1400 fill pixels, share is 0.7.
    out.share = double(most->second) / (shot.width() * shot.height());
    out.ink = out.fill;
    const double base = relativeLuminance(out.fill);
    for (const auto& [pixel, count] : counts)
        if (std::abs(relativeLuminance(pixel) - base) > std::abs(relativeLuminance(out.ink) - base)) out.ink = pixel;
    return out;
}

std::vector<QRgb> rowFills(QWidget& widget, QRect area)
{
    const QImage shot = drawn(widget, area);
    std::vector<QRgb> fills;
    for (int y = 0; y < shot.height(); ++y) {
        Counts counts;
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y) | 0xff000000u];
        if (!counts.empty()) fills.push_back(mostCommon(counts)->first);
    }
    return fills;
}

double edgeContrast(QWidget& widget, QRect area)
{
    const QImage shot = drawn(widget, area);
    const int w = shot.width(), h = shot.height();
    Counts rim;
    for (int x = 0; x < w; ++x) ++rim[shot.pixel(x, 0)], ++rim[shot.pixel(x, h - 1)];
    for (int y = 0; y < h; ++y) ++rim[shot.pixel(0, y)], ++rim[shot.pixel(w - 1, y)];
    // Corner pixels are counted twice, once per side they sit on.
    const QRgb panel = mostCommon(rim)->first;
    // The shape: every pixel the eye can tell from the panel, however faintly.
    QRect shape;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (contrast(shot.pixel(x, y), panel) >= 1.05) shape |= QRect(x, y, 1, 1);
    if (shape.isEmpty()) return 1;
    // The edge's band: deep enough for a thick or soft line, shallow enough
    // to leave a check mark inside out of it.
    const int depth = std::max(2, std::min(shape.width(), shape.height()) / 5);
    const auto side = [&](QPoint from, QPoint step) {
        double strongest = 1;
        // Each walk starts on the shape's outer pixel and steps inward along a midline.
        for (int i = 0; i < depth; ++i, from += step) strongest = std::max(strongest, contrast(shot.pixel(from), panel));
        return strongest;
    };
    const QPoint centre = shape.center();
    // The weakest side decides, so one faint side fails the whole edge.
    return std::min({side({shape.left(), centre.y()}, {1, 0}), side({shape.right(), centre.y()}, {-1, 0}),
                     side({centre.x(), shape.top()}, {0, 1}), side({centre.x(), shape.bottom()}, {0, -1})});
}

double relativeLuminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The +0.05 keeps black from dividing by zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return std::sqrt(double(r * r + g * g + bl * bl));
}

}  // namespace vt::test
