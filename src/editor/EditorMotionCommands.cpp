// Adding and editing match cuts and camera moves. These change only the
// timeline items, so they end with timelineItemsChanged().

#include "editor/EditorModel.h"
#include "editor/MatchCutSuggestions.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Gives the fallback for NaN or infinity, so a NaN duration from a caller becomes 2 s and a NaN
// position becomes 0.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The things a match cut's cached frames depend on.
bool sameFrames(const MatchCut& a, const MatchCut& b)
{
    // Only these fields are compared, so an edit that changes nothing else, such as a moved start,
    // schedules no prewarm in updateMatchCut.
    return a.word == b.word && a.style == b.style && a.seed == b.seed && a.frameCount() == b.frameCount() &&
           a.keywords == b.keywords;
}

}  // namespace

Uuid EditorModel::addMatchCut(MatchCut cut, double at)
{
    const double length = plan_.outputLength();
    pushUndo();
    const Uuid id = Uuid::random();
    cut.id = id;
    // The duration is capped at the output length, but the cap never falls below 0.5. With a 10 s
    // output a 2 s cut stays 2 s; with a 0.3 s output it becomes 0.5 s.
    cut.duration = std::min(finiteOr(cut.duration, 2), std::max(length, 0.5));
    // The cut is kept inside the output: with length 10 and duration 2, a position of 9 becomes 8
    // and one of −3 becomes 0. When the duration exceeds the length the result is 0.
    const double s = std::max(0.0, std::min(length - cut.duration, finiteOr(at, 0)));
    // Output starts under 0.04 s are stored as no start. Any other start is mapped through the
    // plan to a source time.
    cut.start = s < 0.04 ? std::nullopt : std::optional(plan_.sourceTime(s));
    // Keywords and lines are derived from the project's words only when the caller gave none;
    // supplied ones are kept as they are.
    if (!cut.keywords) {
        MatchCutRenderer::Context context = MatchCutRenderer::context(project_.words);
        cut.keywords = std::move(context.keywords);
        cut.lines = std::move(context.lines);
    }
    updateProject([&](Project& p) {
        if (!p.matchCuts) p.matchCuts.emplace();
        p.matchCuts->push_back(cut);
    });
    prewarm({cut});
    setTimelineSelection(TimelineItem{TimelineItem::Kind::matchCut, id});
    timelineItemsChanged();
    return id;
}

void EditorModel::updateMatchCut(Uuid id, bool recordUndo, const std::function<void(MatchCut&)>& edit)
{
    // An absent list or unknown id returns before any undo entry or signal.
    if (!project_.matchCuts) return;
    auto& cuts = *project_.matchCuts;
    auto it = std::find_if(cuts.begin(), cuts.end(), [&](const MatchCut& c) { return c.id == id; });
    if (it == cuts.end()) return;
    if (recordUndo) pushUndo();
    // A copy from before the edit, compared with the edited cut to decide whether frames must be
    // drawn again.
    const MatchCut before = *it;
    updateProject([&](Project&) { edit(*it); });
    // Without a pictures service nothing is drawn ahead.
    if (!sameFrames(before, *it) && services_.pictures) {
        // A burst of edits renders the frames once, for the last state.
        prewarmTask_.bind(services_.clock);
        prewarmTask_.start(0.3, [this, cut = *it] { prewarm({cut}); });
    }
    timelineItemsChanged();
}

Uuid EditorModel::addMotion(MotionEffect::Kind kind, double at)
{
    const double length = plan_.outputLength();
    pushUndo();
    MotionEffect move;
    move.kind = kind;
    // The kind's default length is capped at the output length, but never below 0.2 s. With a 0.1
    // s output it is 0.2 s, longer than the output.
    move.duration = std::max(std::min(length, defaultLength(kind)), 0.2);
    // The output position is clamped like a match cut's, then stored as a source time.
    move.start = plan_.sourceTime(std::max(0.0, std::min(length - move.duration, finiteOr(at, 0))));
    move.strength = 1.0;
    // Hand-added moves have sound; automatic ones only for punch-ins.
    move.sound = true;
    updateProject([&](Project& p) {
        if (!p.motions) p.motions.emplace();
        p.motions->push_back(move);
    });
    setTimelineSelection(TimelineItem{TimelineItem::Kind::motion, move.id});
    timelineItemsChanged();
    return move.id;
}

void EditorModel::updateMotion(Uuid id, bool recordUndo, const std::function<void(MotionEffect&)>& edit)
{
    if (!project_.motions) return;
    auto& moves = *project_.motions;
    auto it = std::find_if(moves.begin(), moves.end(), [&](const MotionEffect& m) { return m.id == id; });
    if (it == moves.end()) return;
    // Unlike updateMatchCut, no frames are drawn ahead here.
    if (recordUndo) pushUndo();
    updateProject([&](Project&) { edit(*it); });
    timelineItemsChanged();
}

int EditorModel::addAutoMotion()
{
    std::vector<ClosedRange<double>> avoid;
    // Each placed match cut's output span is passed so proposed moves can keep off it.
    for (const auto& p : placedMatchCuts_) avoid.push_back({p.start, p.start + p.cut.duration});
    const auto proposed = Timeline::autoMotion(groups_, plan_, placedMotions_, avoid, 4.0);
    // With nothing proposed, no undo entry is pushed and 0 is returned.
    if (proposed.empty()) return 0;
    pushUndo();
    updateProject([&](Project& p) {
        if (!p.motions) p.motions.emplace();
        for (const auto& m : proposed) {
            MotionEffect move;
            move.kind = m.kind;
            // Proposals come in output time and are stored as source times.
            move.start = plan_.sourceTime(m.start);
            move.duration = m.duration;
            move.strength = 1.0;
            move.sound = m.kind == MotionEffect::Kind::punchIn;
            p.motions->push_back(move);
        }
    });
    timelineItemsChanged();
    return static_cast<int>(proposed.size());
}

void EditorModel::removeAllMotion()
{
    // Nothing to remove pushes no undo entry.
    if (!project_.motions || project_.motions->empty()) return;
    pushUndo();
    updateProject([](Project& p) { p.motions.reset(); });
    // A selected motion no longer exists, so the selection is cleared; other selections stay.
    if (timelineSelection_ && timelineSelection_->kind == TimelineItem::Kind::motion)
        setTimelineSelection(std::nullopt);
    timelineItemsChanged();
}

}  // namespace vt
