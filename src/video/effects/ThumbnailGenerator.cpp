#include "video/effects/ThumbnailGenerator.h"

#include "captions/CaptionRenderer.h"
#include "captions/FontBook.h"
#include "captions/TextLine.h"
#include "platform/WholeFile.h"
#include "platform/vision/FaceDetector.h"
#include "video/Kernels.h"
#include "video/effects/ColorGrader.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vt::ThumbnailGenerator {

namespace {

// Fills `size` with the picture scaled to cover it, cropped around `focus`.
QImage filled(const QImage& picture, QSize size, Point focus)
{
    const double f = std::max(size.width() / static_cast<double>(picture.width()),
                              size.height() / static_cast<double>(picture.height()));
    const double sw = picture.width() * f, sh = picture.height() * f;
    const double ox = std::clamp(focus.x * sw - size.width() / 2.0, 0.0, sw - size.width());
    const double oy = std::clamp(focus.y * sh - size.height() / 2.0, 0.0, sh - size.height());
    return Kernels::warp(picture, QTransform::fromScale(f, f) * QTransform::fromTranslate(-ox, -oy), size,
                         Kernels::Edges::clamp);
}

// A headline block: its text, wrapped, and the rectangle it is set in
// (y up, as the painter draws).
struct Box {
    TextLine text;
    QRectF rect;
    QPointF origin() const { return {rect.left() + 1, rect.top() + rect.height()}; }
};

// The rectangle a block of `size` is set in, centred at `centre`.
QRectF boxAround(QSizeF size, QPointF centre)
{
    return QRectF(centre.x() - size.width() / 2 - 1, centre.y() - size.height() / 2, size.width() + 2, size.height() + 1);
}

Box box(const std::string& text, const char* font, double size, QPointF centre, double width)
{
    TextLine block = TextLine::paragraph(text, FontBook::font(font, size, false), width);
    const QRectF rect = boxAround(QSizeF(block.width(), block.descent()), centre);
    return {std::move(block), rect};
}

// Where a design sets its headline: font, size in units of the short side
// over 1080, the box's centre as a fraction of the height from the bottom
// (y up) and its width limit as a fraction of the width.
struct Setting {
    const char* font;
    double size;
    double y;
    double width;
};

Setting settingOf(ThumbnailTemplate design)
{
    switch (design) {
    case ThumbnailTemplate::bold: return {"Impact", 128, 0.3, 0.86};
    case ThumbnailTemplate::clean: return {"AvenirNext-Heavy", 72, 0.8, 0.78};
    case ThumbnailTemplate::cinematic: return {"Didot-Bold", 96, 0.2, 0.84};
    case ThumbnailTemplate::frame: break;
    }
    return {"", 0, 0, 0};
}

// The bold design's tilt, about the centre of its box.
QTransform boldTilt(QPointF centre)
{
    return QTransform::fromTranslate(centre.x(), centre.y()).rotate(2).translate(-centre.x(), -centre.y());
}

// The clean design's pill around its box.
QRectF pillAround(const QRectF& box, double u) { return box.adjusted(-32 * u, -22.4 * u, 32 * u, 22.4 * u); }

// The bounds of what a design draws for a headline set in `box`: the box
// with its outline (tilted), the pill, or the box.
QRectF inkBounds(ThumbnailTemplate design, const QRectF& box, double u, QPointF centre)
{
    switch (design) {
    case ThumbnailTemplate::bold: return boldTilt(centre).mapRect(box.adjusted(-8 * u, -8 * u, 8 * u, 8 * u));
    case ThumbnailTemplate::clean: return pillAround(box, u);
    case ThumbnailTemplate::cinematic: return box;
    case ThumbnailTemplate::frame: break;
    }
    return {};
}

// Where a design's headline may put ink: the picture, less a little room
// to the edges.
struct Room {
    ThumbnailTemplate design;
    Setting setting;
    double u;
    QPointF centre;
    QRectF inside;
    double width;

    Room(ThumbnailTemplate d, double w, double h)
        : design(d), setting(settingOf(d)), u(std::min(w, h) / 1080), centre(w / 2, setting.y * h),
          inside(QRectF(0, 0, w, h).adjusted(24 * u, 24 * u, -24 * u, -24 * u)), width(setting.width * w)
    {
    }

    // Whether `text` set at `size` lies there whole, its outline and all.
    bool fits(const QString& text, double size) const
    {
        const QSizeF block = TextLine::paragraphSize(text.toStdString(), FontBook::font(setting.font, size, false), width);
        return inside.contains(inkBounds(design, boxAround(block, centre), u, centre));
    }
};

// The design's own text size when the headline fits at it; for a longer one
// the largest smaller size at which it does, the box keeping its place and
// width limit, so a smaller size also takes fewer lines. The search goes
// no lower than `least`, which the text fits at.
double fittedSize(const Room& room, const QString& text, double full, double least)
{
    if (room.fits(text, full)) return full;
    // Eight halvings find the size to within 0.3 % of the design's, under
    // half a pixel of bold's 128: each step lays the text out once.
    double inside = least, outside = full;
    for (int step = 0; step < 8; ++step) {
        const double size = (inside + outside) / 2;
        (room.fits(text, size) ? inside : outside) = size;
    }
    return inside;
}

// A headline too long to fit even at `size` (a pasted paragraph) is cut
// after the last whole word that leaves room for an ellipsis.
QString shortened(const Room& room, const QString& text, double size)
{
    const auto cut = [&](qsizetype n) {
        if (n > 0 && text[n - 1].isHighSurrogate()) --n;
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '), n);
        return text.left(space > 0 ? space : n).trimmed() + QStringLiteral("\u2026");
    };
    qsizetype fitting = 0, over = text.size();
    while (over - fitting > 1) {
        const qsizetype n = (fitting + over) / 2;
        (room.fits(cut(n), size) ? fitting : over) = n;
    }
    return cut(fitting);
}

// The design's headline, set at the size that keeps it inside the picture.
Box headline(ThumbnailTemplate design, const std::string& text, double w, double h)
{
    const Room room(design, w, h);
    // Below a quarter of the design's size a headline no longer reads on a
    // thumbnail; a longer one is cut instead.
    const double full = room.setting.size * room.u, least = 0.25 * full;
    QString shown = QString::fromStdString(text);
    if (!room.fits(shown, least)) shown = shortened(room, shown, least);
    return box(shown.toStdString(), room.setting.font, fittedSize(room, shown, full, least), room.centre, room.width);
}

void drawTemplate(QPainter& p, ThumbnailTemplate design, const std::string& text, double w, double h)
{
    if (design == ThumbnailTemplate::frame) return;
    const double u = std::min(w, h) / 1080;
    p.setRenderHint(QPainter::Antialiasing);
    switch (design) {
    case ThumbnailTemplate::bold: {
        const Box b = headline(design, QString::fromStdString(text).toUpper().toStdString(), w, h);
        p.setTransform(boldTilt(QPointF(w / 2, settingOf(design).y * h)), true);
        const QPainterPath path = b.text.outlineAt(b.origin());
        p.strokePath(path, QPen(Qt::black, 16 * u, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.fillPath(path, QColor(255, 229, 0));
        break;
    }
    case ThumbnailTemplate::clean: {
        const Box b = headline(design, text, w, h);
        QPainterPath pill;
        pill.addRoundedRect(pillAround(b.rect, u), 28 * u, 28 * u);
        p.fillPath(pill, Qt::white);
        p.fillPath(b.text.outlineAt(b.origin()), Qt::black);
        break;
    }
    case ThumbnailTemplate::cinematic: {
        QLinearGradient shade(0, 0, 0, 0.5 * h);
        shade.setColorAt(0, QColor(0, 0, 0, 224));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, 0, w, 0.5 * h), shade);
        const Box b = headline(design, text, w, h);
        p.fillPath(b.text.outlineAt(b.origin()), Qt::white);
        break;
    }
    case ThumbnailTemplate::frame: break;
    }
}

}  // namespace

std::optional<Face> bestFace(const QImage& image)
{
    if (image.isNull()) return std::nullopt;
    const QImage bgra = image.convertToFormat(QImage::Format_ARGB32);
    const FrameView view{bgra.constBits(), bgra.width(), bgra.height(), static_cast<int>(bgra.bytesPerLine())};
    std::optional<Face> best;
    for (const FaceBox& face : FaceDetector::faces(view)) {
        const double q = FaceDetector::captureQuality(view, face);
        if (best && !(q > best->quality)) continue;
        best = Face{q, {face.x + face.width / 2, face.y + face.height / 2}};
    }
    return best;
}

std::vector<ThumbnailCandidate> candidates(const EditPlan& plan, int count, const FrameSource& frames)
{
    const double length = plan.outputLength();
    std::vector<double> times;
    for (int k = 0; k < 18; ++k) times.push_back(plan.sourceTime((k + 0.5) * length / 18));
    std::vector<ThumbnailCandidate> all;
    for (auto& [time, image] : frames(times)) {
        ThumbnailCandidate c{Uuid::random(), time, image, 0, {0.5, 0.5}};
        if (const auto face = bestFace(image)) {
            c.score = face->quality + 0.2;
            c.focus = face->center;
        }
        all.push_back(std::move(c));
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    std::vector<ThumbnailCandidate> taken;
    // Samples exactly two slices apart count as apart, whatever the rounding.
    const double gap = 2 * length / 18 - 1e-9;
    for (ThumbnailCandidate& c : all) {
        if (static_cast<int>(taken.size()) >= count) break;
        const bool apart = std::all_of(taken.begin(), taken.end(),
                                       [&](const auto& t) { return std::abs(t.sourceTime - c.sourceTime) >= gap; });
        if (apart) taken.push_back(std::move(c));
    }
    return taken;
}

std::optional<QImage> render(const ThumbnailCandidate& candidate, ThumbnailTemplate design, const std::string& text,
                             QSize size, const std::optional<VideoGrade>& grade)
{
    if (candidate.image.isNull()) return std::nullopt;
    auto context = CaptionRenderer::makeContext(QSizeF(size));
    if (!context) return std::nullopt;
    QImage picture = filled(candidate.image, size, candidate.focus);
    if (grade && !grade->isNeutral()) picture = ColorGrader::apply(*grade, picture, 0);
    QPainter& p = context->painter();
    p.save();
    // The painter draws y up; a picture's rows run down.
    p.translate(0, size.height());
    p.scale(1, -1);
    p.drawImage(0, 0, picture);
    p.restore();
    p.save();
    drawTemplate(p, design, QString::fromStdString(text).trimmed().toStdString(), size.width(), size.height());
    p.restore();
    return context->takeImage();
}

void writePng(const QImage& image, const std::filesystem::path& file)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw std::runtime_error("The thumbnail could not be encoded as a PNG.");
    const std::string_view png(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (auto failure = wholeFile::save(file, png, "the thumbnail")) throw std::runtime_error(*failure);
}

}  // namespace vt::ThumbnailGenerator
