// The video lane of the lane drawing: clip boxes with their filmstrip tiles,
// cut marks, name and job pills, and the slot marker of a clip being moved.

#include "ui/theme/Theme.h"
#include "ui/timeline/LaneDrawing.h"
#include "ui/timeline/TimelineMetrics.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vt::LaneDrawing {

namespace {

QFont pillFont() { return TimelineMetrics::font(9.5, QFont::DemiBold); }

// A label on a clip's box, at its top or bottom: as wide as its text and as
// tall as the text's ink, its text shortened with an ellipsis where the box
// is narrower; never cut in the middle of a glyph. None on a box too narrow
// for a letter or two.
struct Pill {
    QRectF rect;
    QString shown;

    Pill(const QRectF& box, bool atTop, const QString& text)
    {
        const QFontMetricsF m(pillFont());
        shown = m.elidedText(text, Qt::ElideRight, box.width() - 6 - 10);
        const double width = m.horizontalAdvance(shown) + 10;
        if (shown.isEmpty() || width <= 16) return;
        const double height = std::max(14.0, std::ceil(m.tightBoundingRect(shown).height()) + 1);
        rect = QRectF(box.left() + 3, atTop ? box.top() + 3 : box.bottom() - 3 - height, width, height);
    }

    void draw(QPainter& p, const QColor& fill) const
    {
        if (rect.isEmpty()) return;
        QPainterPath path;
        path.addRoundedRect(rect, 3, 3);
        p.fillPath(path, fill);
        keptLabel(p, shown, rect.adjusted(5, 0, -4, 0), rect.center().y(), pillFont(), Qt::white);
    }
};

void box(QPainter& p, const LaneContent& content, const LaneContent::ClipBox& clip, QRectF lane, const Canvas& c)
{
    const bool dragged = content.clipMove && content.clipMove->id == clip.id;
    const double d = dragged ? content.clipMove->dx : 0;
    const double x = clip.start * c.pps - c.originX + d;
    const QRectF r(x, lane.top(), (clip.end - clip.start) * c.pps, lane.height());
    if (r.right() < 0 || r.left() > c.width || r.width() <= 0.5) return;
    p.save();
    if (dragged) p.setOpacity(p.opacity() * 0.7);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(content.joined ? 1 : 0, 0, content.joined ? -1 : 0, 0), 5, 5);
    p.setClipPath(path, Qt::IntersectClip);

    // Tiles on a fixed grid of the content, so they do not swim while scrolling.
    const double w = std::min(std::max(lane.height() * content.sourceAspect, 18.0), 90.0);
    const double s = c.originX - d;
    const auto& frames = *content.filmstrip;
    for (double tx = std::max(r.left(), w * std::floor(s / w) - s); tx < std::min(r.right(), c.width); tx += w) {
        const double t = std::clamp((s + tx + w / 2) / c.pps, 0.0, c.duration);
        const Filmstrip::Frame* frame = Filmstrip::nearest(frames, content.plan.sourceTime(t));
        if (frame && !frame->image.isNull())
            p.drawImage(QRectF(tx, lane.top(), w, lane.height()), frame->image, frame->image.rect(),
                        Qt::NoFormatConversion);
        else
            p.fillRect(QRectF(tx + 1, lane.top(), w - 2, lane.height()), [] {
                QColor ink = Theme::ink;
                ink.setAlphaF(0.06f);
                return ink;
            }());
    }
    const auto& segments = content.plan.segments;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const double mx = segments[i].outputStart * c.pps - s;
        if (mx <= r.left() + 2 || mx >= r.right() - 2) continue;
        p.fillRect(QRectF(mx - 1.5, lane.top(), 3, lane.height()), QColor(0, 0, 0, 140));
        p.fillRect(QRectF(mx - 0.5, lane.top(), 1, lane.height()), QColor(255, 255, 255, 242));
    }
    const Pill name = content.joined ? Pill(r, true, clip.name) : Pill(r, true, {});
    const Pill job = clip.job ? Pill(r, false, *clip.job) : Pill(r, false, {});
    // With large text the two do not fit one above the other: the running
    // job's takes the name's place.
    if (job.rect.isEmpty() || name.rect.bottom() + 1 <= job.rect.top()) name.draw(p, QColor(0, 0, 0, 153));
    QColor tint = TimelineTint::clip();
    tint.setAlphaF(0.9f);
    job.draw(p, tint);
    p.setBrush(Qt::NoBrush);
    p.setPen(clip.selected ? QPen(QColor(Theme::accent), 2.5) : QPen(QColor(0, 0, 0, 89), 1));
    p.drawPath(path);
    p.restore();
}

}  // namespace

void drawClips(QPainter& p, const LaneContent& content, QRectF lane, const Canvas& c)
{
    for (const auto& clip : content.clips) box(p, content, clip, lane, c);
    if (!content.clipMove) return;
    const auto& move = *content.clipMove;
    const double m = move.dx + (move.start + move.end) / 2 * c.pps;
    std::vector<const LaneContent::ClipBox*> others;
    for (const auto& clip : content.clips)
        if (clip.id != move.id) others.push_back(&clip);
    const auto count = std::count_if(others.begin(), others.end(),
                                     [&](const auto* o) { return (o->start + o->end) / 2 * c.pps < m; });
    const double slot = count == 0 ? (others.empty() ? 0 : others.front()->start) : others[std::size_t(count) - 1]->end;
    QPainterPath marker;
    marker.addRoundedRect(QRectF(slot * c.pps - c.originX - 1.5, lane.top() - 2, 3, lane.height() + 4), 1.5, 1.5);
    p.fillPath(marker, QColor(Theme::accent));
}

}  // namespace vt::LaneDrawing
