/*
 * Computes the timeline's layout as stateless functions of plain numbers, so views and tests get
 * the same answers. scale turns the widget width, output length and zoom into points per second
 * (pps), content width and marker spacing. Most other functions take that pps to convert between
 * times and content x, or that marker spacing to pick a scroll target. The lane list from lanes is
 * the one laneTop and laneAt walk, stacking each lane's height plus one spacing below the ruler
 * band.
 */
#include "ui/timeline/TimelineGeometry.h"

#include "ui/inspector/TimeFormat.h"
#include "ui/timeline/TimelineMetrics.h"

#include <algorithm>
#include <cmath>

namespace vt::TimelineGeometry {

// The 48-point padding is taken off the viewport for fit and added back to the content width; pps
// never drops below fit and zoom caps it at 400 unless fit is larger. Example: width 1000, header
// 200, length 10, zoom 2 gives viewport 800, fit 75.2, pps 150.4, contentWidth 1552, markerSpacing
// 40 and markerCount 39.
Scale scale(double width, double length, double zoom, double header)
{
    Scale s;
    s.duration = std::max(length, 0.5);
    s.viewport = std::max(width - header, 120.0);
    s.fit = std::max((s.viewport - 48) / s.duration, 1.0);
    s.pps = std::max(s.fit, std::min(s.fit * zoom, 400.0));
    s.contentWidth = s.duration * s.pps + 48;
    s.markerSpacing = std::max(s.contentWidth / 400, 40.0);
    s.markerCount = static_cast<int>(s.contentWidth / s.markerSpacing) + 1;
    return s;
}

std::vector<TimelineLane> lanes(const LaneInputs& in)
{
    using K = TimelineLane::Kind;
    // A lane group with no spans still gets one row; otherwise the count is the highest row index
    // from Timeline::rows plus one.
    const auto rowCount = [](const std::vector<std::pair<double, double>>& spans) {
        const std::vector<int> rows = Timeline::rows(spans);
        const int n = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end()) + 1;
        return std::max(n, 1);
    };
    std::vector<TimelineLane> out{TimelineLane::of(K::video)};
    for (int r = 0, n = rowCount(in.overlays); r < n; ++r) out.push_back(TimelineLane::of(K::overlay, r));
    out.push_back(TimelineLane::of(K::captions));
    if (in.hook) out.push_back(TimelineLane::of(K::hook));
    out.push_back(TimelineLane::of(K::matchCut));
    for (int r = 0, n = rowCount(in.motions); r < n; ++r) out.push_back(TimelineLane::of(K::effects, r));
    out.push_back(TimelineLane::of(K::audio));
    // lastSoundRow -1 (no sounds) still yields one sounds row; row 2 yields three.
    for (int r = 0, n = std::max(in.lastSoundRow + 1, 1); r < n; ++r) out.push_back(TimelineLane::of(K::sounds, r));
    if (in.voice) out.push_back(TimelineLane::of(K::voice));
    if (in.music) out.push_back(TimelineLane::of(K::music));
    return out;
}

// Must walk the same list in the same order as laneAt, since both accumulate heights the same way.
double laneTop(const std::vector<TimelineLane>& lanes, const TimelineLane& lane)
{
    double y = TimelineMetrics::rulerBand + TimelineMetrics::spacing;
    for (const TimelineLane& l : lanes) {
        if (l == lane) return y;
        y += TimelineMetrics::laneHeight(l) + TimelineMetrics::spacing;
    }
    return y;
}

std::optional<TimelineLane> laneAt(const std::vector<TimelineLane>& lanes, double y)
{
    double top = TimelineMetrics::rulerBand + TimelineMetrics::spacing;
    for (const TimelineLane& l : lanes) {
        const double h = TimelineMetrics::laneHeight(l);
        // Both ends are inclusive, so y in the spacing between lanes matches no lane and gives
        // nullopt.
        if (y >= top && y <= top + h) return l;
        top += h + TimelineMetrics::spacing;
    }
    return std::nullopt;
}

double seekTime(double x, double pps, double length)
{
    // Example: length 10, pps 100, x 2000 gives 20, clamped to 9.98; x 0 with pps 0 gives NaN,
    // which the isfinite check turns into 0.
    const double t = std::min(std::max(x / pps, 0.0), length - 0.02);
    // A timeline shorter than 0.02 s would give a time before the start.
    return std::isfinite(t) ? std::max(t, 0.0) : 0.0;
}

std::pair<double, double> canvasWindow(double contentWidth, double viewport, double scrollX)
{
    // Example: contentWidth 3000, viewport 800, scrollX 1000 gives x0 600 and width 1600; content
    // narrower than two viewports gives x0 0 and the whole content width.
    const double x0 = std::max(0.0, std::min(contentWidth - 2 * viewport, scrollX - 0.5 * viewport));
    return {x0, std::min(2 * viewport, contentWidth - x0)};
}

// Picks the smallest step whose major ticks sit at least 64 points apart, falling back to 600 s.
// Example: pps 20 rejects 0.5, 1 and 2 (10, 20, 40 points) and takes 5, with minor ticks every
// second.
RulerStep rulerStep(double pps)
{
    static constexpr double steps[] = {0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300};
    RulerStep s{600, 5};
    for (double step : steps)
        if (step * pps >= 64) {
            s.major = step;
            break;
        }
    // A 15 s step divides into thirds, giving 5 s minor ticks instead of 3 s.
    s.subdivisions = s.major == 15 ? 3 : 5;
    return s;
}

QString rulerLabel(double time, const RulerStep& step)
{
    if (step.major >= 1) return ui::formatTime(time);
    // Example: time 2.37 gives n 23, so the label is the formatted 2 followed by ".3"; negative
    // times are labelled as 0.
    const long n = static_cast<long>(std::floor(std::max(time, 0.0) * 10));
    return ui::formatTime(double(n / 10)) + QStringLiteral(".") + QString::number(n % 10);
}

double blockWidth(double start, double end, double length, double pps)
{
    // Example: start 9.9, end 12, length 10, pps 100 gives 10 points; a start past the end still
    // yields 0.05 × pps.
    return std::max(std::min(end, length) - start, 0.05) * pps;
}

// A quarter of the box width, kept within 3 to 8 points: width 20 gives 5, width 100 gives 8.
double handleWidth(double width) { return std::min(std::max(width * 0.25, 3.0), 8.0); }

std::vector<double> matchCutMarks(double duration, double cutsPerSecond, double pps)
{
    const double product = duration * cutsPerSecond;
    // Non-finite products fall back to 4, and the clamp keeps the rounded value inside int range
    // before lround.
    int n = std::isfinite(product) ? static_cast<int>(std::lround(std::clamp(product, -1e6, 1e6))) : 4;
    n = std::max(n, 4);
    const int m = std::min(n, 80);
    std::vector<double> marks;
    // Marks are the inner cut boundaries at spacing duration / n; at most 79 are produced.
    // Example: duration 2, rate 3, pps 100 gives n 6 and marks at about 33, 67, 100, 133 and 167.
    for (int i = 1; i < m; ++i) marks.push_back(i * (duration / n) * pps);
    return marks;
}

std::optional<int> followMarker(double x, double scrollX, double viewport, double markerSpacing)
{
    // In view means between 2 points past the left edge and 30 points short of the right; outside
    // that, the target puts x about 15 % into the viewport, rounded down to a marker. Example:
    // viewport 800, spacing 40, x 2000 gives marker 47.
    if (x >= scrollX + 2 && x <= scrollX + viewport - 30) return std::nullopt;
    return static_cast<int>(std::max(x - 0.15 * viewport, 0.0) / markerSpacing);
}

int centreMarker(double x, double viewport, double markerSpacing)
{
    // Example: x 600, viewport 800, spacing 40 gives marker 5, i.e. scroll 200.
    return static_cast<int>(std::max(x - 0.5 * viewport, 0.0) / markerSpacing);
}

std::pair<double, double> clipTrim(bool leading, double trimStart, double trimEnd, double seconds, double duration)
{
    constexpr double kept = 0.5;
    const auto clamp = [](double v, double limit) { return std::max(std::min(std::max(v, 0.0), limit), 0.0); };
    // A leading drag adds the drag to the start trim; a trailing drag subtracts it from the end
    // trim.
    double start = leading ? trimStart + seconds : trimStart;
    double end = leading ? trimEnd : trimEnd - seconds;
    start = clamp(start, duration - kept);
    // The end trim's limit depends on the already clamped start, so start + end never exceeds
    // duration − 0.5. Example: duration 10, start 9 dragged by 1 becomes 9.5 and the end trim is
    // forced to 0.
    end = clamp(end, duration - start - kept);
    return {start, end};
}

int clipMoveTarget(const std::vector<std::pair<double, double>>& spans, std::size_t moved, double dx, double pps)
{
    // An out-of-range index lands at position 0.
    if (moved >= spans.size()) return 0;
    // Centres are compared in points after adding dx. Example: centres 1, 3 and 5 s at pps 100,
    // moving the first by 250 gives 350, past only the 300 centre, so target 1.
    const double m = (spans[moved].first + spans[moved].second) / 2 * pps + dx;
    int target = 0;
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (i != moved && (spans[i].first + spans[i].second) / 2 * pps < m) ++target;
    return target;
}

double dropTime(double x, double pps, double duration)
{
    // Clamped to [0, duration − 0.1], or to 0 when the output is shorter than 0.1 s.
    return std::min(std::max(duration - 0.1, 0.0), std::max(x / pps, 0.0));
}

int dropClipIndex(const std::vector<std::pair<double, double>>& spans, double time)
{
    // Counts the clips whose centre is before the time. Example: centres 1, 3 and 5 s with time 4
    // gives index 2, between the second and third clip.
    return static_cast<int>(std::count_if(spans.begin(), spans.end(),
                                          [&](const auto& s) { return (s.first + s.second) / 2 < time; }));
}

}  // namespace vt::TimelineGeometry
