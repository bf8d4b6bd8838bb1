/*
 * Paints the timeline's ruler and every lane from a LaneContent. draw walks the lanes top to
 * bottom, stacking them below the ruler band and skipping any outside the painter's clip. It clips
 * each one to its box, dims it when the content says so and dispatches by lane kind. A lane may
 * get a hint, caption bars, a labelled bar, the waveform and volume line, sound boxes or clip
 * boxes. Every x is canvas x: time times pps minus originX. Text everywhere goes through
 * keptLabel, which elides it to its room and nudges it vertically so its ink stays inside.
 */
#include "ui/timeline/LaneDrawing.h"

#include "ui/theme/TextFitting.h"
#include "ui/theme/Theme.h"
#include "ui/timeline/TimelineGeometry.h"
#include "ui/timeline/TimelineMetrics.h"
#include "ui/timeline/VolumeEditing.h"

#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <cmath>

namespace vt::LaneDrawing {

namespace {

QColor alpha(QColor c, double a)
{
    // Scales the existing alpha instead of replacing it, so an already translucent colour keeps
    // its proportion: 0.5 times 0.3 gives 0.15.
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

using TimelineMetrics::font;

QPainterPath rounded(QRectF r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Text with its leading centre at `at`.
void label(QPainter& p, const QString& text, QPointF at, const QFont& f, const QColor& c)
{
    p.setFont(f);
    p.setPen(c);
    const QFontMetricsF m(f);
    // Moving the baseline down by half of ascent minus descent centres the glyph band on at.y:
    // with ascent 10 and descent 3, the baseline sits 3.5 below at.y.
    p.drawText(QPointF(at.x(), at.y() + (m.ascent() - m.descent()) / 2), text);
}

}  // namespace

void keptLabel(QPainter& p, const QString& text, QRectF room, double y, const QFont& f, const QColor& c)
{
    const QFontMetricsF m(f);
    const QString shown = m.elidedText(text, Qt::ElideRight, room.width());
    const QRectF ink = m.tightBoundingRect(shown);
    const double baseline = y + (m.ascent() - m.descent()) / 2;
    p.setFont(f);
    p.setPen(c);
    // The baseline is centred on y, then held up so the ink bottom stays at or above room.bottom,
    // then held down so the ink top stays at or below room.top. The top rule comes last and wins.
    // With a room spanning 100 to 110, ink from -9 to 3 and a centred baseline of 108, the first
    // step gives 107 and the second 109.
    p.drawText(QPointF(room.left(), std::max(std::min(baseline, room.bottom() - ink.bottom()), room.top() - ink.top())), shown);
}

namespace {

void ruler(QPainter& p, const Canvas& c)
{
    const TimelineGeometry::RulerStep step = TimelineGeometry::rulerStep(c.pps);
    const double minor = step.minor();
    // lo and hi count minor steps: lo from the window's left edge, hi from the earlier of its
    // right edge and the duration, so ticks stop where the content ends.
    const long lo = static_cast<long>(std::floor(c.originX / c.pps / minor));
    const long hi = std::max(0L, static_cast<long>(std::ceil(std::min((c.width + c.originX) / c.pps, c.duration) / minor)));
    const QColor text = Theme::secondaryText;
    const QFont f = font(9.5, QFont::Medium);
    // Starting no lower than 0 keeps ticks away from negative time.
    for (long j = std::max(lo, 0L); j <= hi; ++j) {
        const bool major = j % step.subdivisions == 0;
        // Major ticks count whole major steps: j 8 with 4 subdivisions of a 1 s step gives t 2.
        // Minor ticks use j times the minor step.
        const double t = major ? double(j / step.subdivisions) * step.major : j * minor;
        const double x = t * c.pps - c.originX;
        const double h = major ? 7 : 4;
        // Ticks stand on y 18, 7 points tall for major ones and 4 for minor ones.
        p.fillRect(QRectF(x, 18 - h, 1, h), alpha(text, major ? 0.8 : 0.4));
        if (!major) continue;
        // The last label moves left, no further than it must, rather than
        // run past the end (a full step leaves room for it after the one before).
        const QString name = TimelineGeometry::rulerLabel(t, step);
        const double wide = QFontMetricsF(f).horizontalAdvance(name);
        label(p, name, QPointF(std::min(x + 3, c.width - wide - 2), 7), f, text);
    }
}

// The label is made only when the bar is wide enough to show it.
void labelledBar(QPainter& p, QRectF bar, const QColor& tint, const std::function<QString()>& text)
{
    // One fill-and-stroke call; on a bar too narrow to show its corners the
    // rounding is left out, which is what makes an hour at fit cheap.
    const QRectF inner = bar.adjusted(0.5, 0.5, -0.5, -0.5);
    // The same tint gives a stronger outline and a fainter fill.
    p.setPen(QPen(alpha(tint, 0.75), 1));
    p.setBrush(alpha(tint, 0.3));
    if (inner.width() < 9)
        p.drawRect(inner);
    else
        p.drawRoundedRect(inner, 4, 4);
    // Bars 22 points wide or less get no label, and their text callback never runs, so caption
    // groups too narrow to read never join their words.
    if (bar.width() <= 22) return;
    // The text keeps to its bar: a long line reads as far as its seconds reach.
    keptLabel(p, text(), bar.adjusted(5, 0, -4, 0), bar.center().y(), font(10, QFont::Medium), Theme::ink);
}

void labelledBar(QPainter& p, QRectF bar, const QColor& tint, const QString& text)
{
    // Wraps a ready string in the callback form.
    labelledBar(p, bar, tint, [&] { return text; });
}

// An empty lane's hint, from where the lane shows to its end or the
// window's, shortened with an ellipsis where a narrow timeline ends first.
void hint(QPainter& p, QRectF box, const Canvas& c, const QString& text)
{
    // Starts 8 points in from whichever lies further right, the lane's start or the viewport's
    // left edge in canvas x, so the hint stays visible while the lane's start is scrolled away.
    const double x = std::max(box.left(), c.visibleX - c.originX) + 8;
    // The room ends 8 points before the lane's end or the window's; a negative width becomes 0,
    // and the text is elided to nothing.
    const QRectF room(x, box.top(), std::max(std::min(box.right(), c.width) - 8 - x, 0.0), box.height());
    keptLabel(p, text, room, box.center().y(), font(10.5, QFont::Normal), alpha(Theme::secondaryText, 0.85));
}

void captions(QPainter& p, const LaneContent& content, QRectF box, const Canvas& c)
{
    for (const CaptionGroup& g : content.groups) {
        const double x0 = g.start * c.pps - c.originX, x1 = g.end * c.pps - c.originX;
        if (x1 < 0 || x0 > c.width) continue;
        // Groups that carry a style id take the motion tint, the others the caption tint.
        const QColor tint = g.styleID ? TimelineTint::motion() : TimelineTint::caption();
        // Each bar starts half a point in and is 1 point shorter than its span, leaving a gap
        // between neighbours; it is never under 2 wide, so a 0.01 s group at 100 pps still gets 2.
        const QRectF bar(x0 + 0.5, box.top(), std::max((g.end - g.start) * c.pps - 1, 2.0), 22);
        labelledBar(p, bar, tint, [&] {
            QString words;
            for (const TimedWord& w : g.words) words += (words.isEmpty() ? "" : " ") + QString::fromStdString(w.text);
            return words;
        });
        // A group is outlined when any of its words with an id is picked; words without an id
        // never count.
        const bool picked = std::any_of(g.words.begin(), g.words.end(),
                                        [&](const TimedWord& w) { return w.id && content.pickedWords.count(*w.id); });
        if (picked) {
            p.setPen(QPen(QColor(Theme::ink), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rounded(bar.adjusted(1, 1, -1, -1), 4));
        }
    }
}

void waveform(QPainter& p, const LaneContent& content, QRectF box, const Canvas& c)
{
    const std::vector<float>& peaks = *content.peaks;
    if (peaks.empty()) return;
    const QColor fill = alpha(Theme::ink, 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // One 2-point bar every 3 points, across the part of the box that lies in the window.
    for (double x = std::max(0.0, box.left()); x < std::min(c.width, box.right()); x += 3) {
        float value = 0;
        for (int k = 0; k < 4; ++k) {
            // Each bar samples four points spread over its 3-point step, maps each through the
            // plan to source time and keeps the loudest. Peaks hold 50 entries per second of
            // source time, so 1.234 s reads index 61.
            const double t = std::min((x + c.originX + 3 * (k + 0.5) / 4) / c.pps, c.duration);
            const double index = std::floor(content.plan.sourceTime(t) * 50);
            // Samples before the start or past the end of the peaks add nothing.
            if (index >= 0 && index < double(peaks.size())) value = std::max(value, peaks[std::size_t(index)]);
        }
        // Height is the peak times the box height less 6 points, and never below 1.5, so silence
        // still shows as a thin line.
        const double h = std::max((box.height() - 6) * value, 1.5);
        p.drawRoundedRect(QRectF(x, box.center().y() - h / 2, 2, h), 0.75, 0.75);
    }
}

void lane(QPainter& p, const LaneContent& content, const TimelineLane& l, QRectF box, const Canvas& c)
{
    using K = TimelineLane::Kind;
    switch (l.kind) {
    case K::overlay:
        // Hints show only in row 0 of kinds that can have several rows; the match-cut lane checks
        // no row.
        if (l.row == 0 && content.emptyOverlay)
            hint(p, box, c, QStringLiteral("Put a video or photo on top: %1, or drop a file here").arg(plusSign()));
        break;
    case K::effects:
        if (l.row == 0 && content.emptyEffects) hint(p, box, c, QStringLiteral("Drop Zoom, Fade, Flash, Blur and more here"));
        break;
    case K::matchCut:
        if (content.emptyMatchCut)
            hint(p, box, c, QStringLiteral("Drop a match cut here, or pick a style in the Hook tab"));
        break;
    case K::sounds:
        if (l.row == 0 && content.emptySounds)
            hint(p, box, c, QStringLiteral("Add music or a sound effect: %1, or drop a sound file here").arg(plusSign()));
        for (const auto& s : content.sounds) {
            if (s.row != l.row) continue;
            // Sound boxes are 36 points tall whatever the lane's height, the same frame drawSound
            // gives their volume line.
            const QRectF r(s.start * c.pps - c.originX, box.top(), s.sound.duration * c.pps, 36);
            if (r.right() >= 0 && r.left() <= c.width) drawSound(p, s, r, c.pps, c.width);
        }
        break;
    case K::captions: captions(p, content, box, c); break;
    case K::hook:
        if (content.hook)
            labelledBar(p, QRectF(-c.originX, box.top(), content.hook->second * c.pps, 20), TimelineTint::hook(),
                        content.hook->first);
        break;
    case K::voice:
        if (content.voice)
            labelledBar(p, QRectF(content.voice->start * c.pps - c.originX, box.top(),
                                  (content.voice->end - content.voice->start) * c.pps, 22),
                        TimelineTint::voice(), QStringLiteral("Voiceover"));
        break;
    case K::music:
        // The music bar fills the whole lane box, from time 0 to the duration.
        if (content.music) labelledBar(p, QRectF(box.left(), box.top(), box.width(), 22), TimelineTint::music(), *content.music);
        break;
    case K::audio:
        waveform(p, content, box, c);
        // The video's volume line spans the full duration and is drawn between canvas x 0 and the
        // window's width.
        drawVolume(p, content.videoVolume, box, c.duration, c.pps, 0, c.width);
        break;
    case K::video: drawClips(p, content, box, c); break;
    }
}

}  // namespace

void draw(QPainter& p, const LaneContent& content, const std::vector<TimelineLane>& lanes, const Canvas& c)
{
    p.setRenderHint(QPainter::Antialiasing);
    ruler(p, c);
    // Lanes stack from below the ruler band, each one followed by the spacing.
    double y = TimelineMetrics::rulerBand + TimelineMetrics::spacing;
    for (const TimelineLane& l : lanes) {
        const double h = TimelineMetrics::laneHeight(l);
        // Every lane box spans content time 0 to the duration, so its left edge is -originX; a
        // negative duration gives width 0.
        const QRectF box(-c.originX, y, std::max(0.0, c.duration * c.pps), h);
        y += h + TimelineMetrics::spacing;
        // Lanes wholly outside the painted region cost nothing.
        if (!p.clipBoundingRect().isEmpty() && !p.clipBoundingRect().intersects(box.adjusted(0, -1, 0, 1))) continue;
        // The video lane gets no shaded background; its clip boxes draw their own.
        if (l.kind != TimelineLane::Kind::video) p.fillPath(rounded(box, 5), alpha(Theme::ink, 0.045));
        p.save();
        // The rounded clip matters only where a corner is in the window; a
        // plain rectangle clips the same elsewhere and much faster.
        const QRectF clip = box.adjusted(0, -1, 0, 1);
        if (clip.left() > -5 || clip.right() < c.width + 5)
            p.setClipPath(rounded(clip, 5), Qt::IntersectClip);
        else
            p.setClipRect(clip, Qt::IntersectClip);
        // Opacity is set inside save and restore, so the dimming stays on this lane.
        if (content.isDimmed(l)) p.setOpacity(0.35);
        lane(p, content, l, box, c);
        p.restore();
    }
}

void drawVolume(QPainter& p, const VolumeEnvelope& env, QRectF r, double length, double pps, double lo, double hi)
{
    const VolumeGeometry geo{r.height()};
    const auto y = [&](double db) { return r.top() + geo.y(db); };
    // The line is drawn from a to b, the window range cut down to the item's own span.
    const double a = std::max(lo, r.left()), b = std::min(hi, r.left() + length * pps);
    // The fade-in shade runs from the item's start and the fade-out shade ends at its end, both
    // the full height.
    if (env.fadeIn > 0) p.fillRect(QRectF(r.left(), r.top(), env.fadeIn * pps, r.height()), QColor(0, 0, 0, 46));
    if (env.fadeOut > 0)
        p.fillRect(QRectF(r.left() + (length - env.fadeOut) * pps, r.top(), env.fadeOut * pps, r.height()),
                   QColor(0, 0, 0, 46));
    if (a < b) {
        QPolygonF line;
        // Samples every 3 points from a, with the last step shortened to land on b: a 0 and b 7
        // sample 0, 3, 6 and 7.
        for (double x = a;; x = std::min(x + 3, b)) {
            line << QPointF(x, y(VolumeEditing::shownDB(env, (x - r.left()) / pps, length)));
            if (x >= b) break;
        }
        p.setBrush(Qt::NoBrush);
        // A wide dark stroke under a thin tinted one gives the line a dark edge on either side.
        p.setPen(QPen(QColor(0, 0, 0, 115), 3));
        p.drawPolyline(line);
        p.setPen(QPen(TimelineTint::volume(), 1.5));
        p.drawPolyline(line);
    }
    p.setPen(QPen(QColor(0, 0, 0, 153), 1));
    p.setBrush(TimelineTint::volume());
    for (const auto& point : env.points) {
        const double x = r.left() + point.time * pps;
        // Points within 6 points outside the range are still drawn, so a dot at the edge shows
        // whole.
        if (x >= lo - 6 && x <= hi + 6) p.drawEllipse(QPointF(x, y(point.db)), 3.5, 3.5);
    }
    p.setPen(QPen(QColor(0, 0, 0, 128), 1));
    p.setBrush(QColor(255, 255, 255, 230));
    // Handles sit at the end of the fade-in and the start of the fade-out; a zero fade puts its
    // handle on the item's edge.
    for (double x : {r.left() + env.fadeIn * pps, r.left() + (length - env.fadeOut) * pps})
        if (x + 4 >= lo && x - 4 <= hi) p.drawRoundedRect(QRectF(x - 4, r.top() + 1, 8, 8), 2, 2);
}

void drawSound(QPainter& p, const LaneContent::SoundBox& box, QRectF rect, double pps, double visibleHi)
{
    const QColor tint = TimelineTint::sound();
    const QPainterPath path = rounded(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5);
    // A selected box gets a stronger fill.
    p.fillPath(path, alpha(tint, box.selected ? 0.42 : 0.28));
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    const std::vector<float>& peaks = *box.peaks;
    if (!peaks.empty()) {
        for (double x = std::max(0.0, rect.left()); x < std::min(rect.right(), visibleHi); x += 3) {
            // Peaks are read from the sound's own offset, 50 per second: an offset of 2 s plus 30
            // points at 60 pps is 2.5 s, index 125.
            const double index = std::floor((box.sound.offset + (x - rect.left()) / pps) * 50);
            const float v = index >= 0 && index < double(peaks.size()) ? peaks[std::size_t(index)] : 0.f;
            // Height is the peak times 28, never below 1.
            const double h = std::max(v * 28.0, 1.0);
            p.fillRect(QRectF(x, rect.center().y() - h / 2, 2, h), alpha(tint, 0.8));
        }
    }
    // Only boxes wider than 30 get a name, centred 8 points above the bottom.
    if (rect.width() > 30)
        keptLabel(p, QString::fromStdString(box.sound.name), rect.adjusted(6, 0.5, -6, -0.5), rect.bottom() - 8,
                  font(9.5, QFont::DemiBold), Theme::ink);
    // The clip ends here, so the volume line and its handles are not cut by the rounded box.
    // Inside the translated frame, the window range is shifted by -rect.left() to stay in canvas
    // terms.
    p.restore();
    p.save();
    p.translate(rect.topLeft());
    drawVolume(p, box.sound.volume, QRectF(0, 0, rect.width(), 36), box.sound.duration, pps, -rect.left(),
               visibleHi - rect.left());
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(box.selected ? QPen(QColor(Theme::accent), 2.5) : QPen(alpha(tint, 0.9), 1));
    // The border is drawn last, over the volume line.
    p.drawPath(path);
}

}  // namespace vt::LaneDrawing
