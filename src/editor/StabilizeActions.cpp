/*
 * Turns the project's stabilization setting into the correction the model applies. When
 * stabilization is enabled but has no measured camera path, it measures the clip spans one at a
 * time on a single worker thread. It then joins the pieces into one path on the output timeline,
 * stores that path in the project and sets the correction computed at the chosen strength. The
 * analysis and correction functions can be injected; by default they are Stabilizer's. A run
 * number, raised by each analysis and by the destructor, turns callbacks of older runs into
 * no-ops.
 */
#include "editor/StabilizeActions.h"

#include "editor/QtEditorClock.h"
#include "video/effects/Stabilizer.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace vt {

namespace {

CameraPath analyzeFile(const std::filesystem::path& file, const SourceVideoInfo& source,
                       const std::function<void(double)>& progress, const CancelToken& cancel)
{
    return Stabilizer::analyze(file, source, progress, cancel);
}

}  // namespace

StabilizeActions::StabilizeActions(EditorModel& model, std::shared_ptr<EditorClock> clock, Analyze analyze, Correct correct,
                                   QObject* parent)
    : QObject(parent), model_(model), analyze_(analyze ? std::move(analyze) : Analyze(analyzeFile)),
      correct_(correct ? std::move(correct) : Correct(Stabilizer::correction))
{
    worker_.setMaxThreadCount(1);
    // Strength changes are recomputed through this clock; when none is given, a Qt timer clock is
    // used.
    correction_.bind(clock ? std::move(clock) : std::make_shared<QtEditorClock>());
    // Starts measuring once loading has ended, for a project that asks for stabilization without a
    // path. It runs here and again on every loading or source change, since either may make
    // analysis possible.
    const auto resume = [this] {
        const auto& s = model_.project().stabilization;
        if (!model_.isLoading() && s && s->enabled && !s->path) setStabilize(true);
    };
    // A measured path gives its correction at once, enabled or not.
    if (const auto& s = model_.project().stabilization; s && s->path && !model_.stabCorrection())
        model_.setStabCorrection(correct_(*s->path, s->strength));
    connect(&model_, &EditorModel::isLoadingChanged, this, resume);
    connect(&model_, &EditorModel::sourceChanged, this, resume);
    resume();
}

StabilizeActions::~StabilizeActions()
{
    // Cancels the running measurement, makes its posted results stale, and blocks until the
    // worker's task returns.
    cancel_.cancel();
    ++run_;
    worker_.waitForDone();
}

void StabilizeActions::setError(std::optional<std::string> message)
{
    if (error_ == message) return;
    error_ = std::move(message);
    emit errorChanged();
}

void StabilizeActions::setStabilize(bool on)
{
    const auto& stored = model_.project().stabilization;
    // Without stored settings this starts disabled at defaultStrength with no path, then takes
    // `on`. The settings are stored before any early return, so turning stabilization off keeps a
    // measured path for later.
    Stabilization s = stored.value_or(Stabilization{false, defaultStrength, std::nullopt});
    s.enabled = on;
    model_.updateProject([&](Project& p) { p.stabilization = s; });
    if (!on) {
        model_.visualChanged();
        return;
    }
    // A path measured earlier is reused; only its correction is computed again.
    if (s.path) {
        model_.setStabCorrection(correct_(*s.path, s.strength));
        model_.visualChanged();
        return;
    }
    // There is no new analysis without a source, or while one is running (progress set). A running
    // analysis ends through joined or failed.
    if (!model_.source() || model_.stabilizeProgress()) return;
    analyze();
}

void StabilizeActions::setStabilizeStrength(double strength)
{
    // The strength is stored at once, but only when settings exist. The correction is recomputed
    // later, after EditorModel::refreshDelay, from whatever the project holds then.
    if (model_.project().stabilization)
        model_.updateProject([strength](Project& p) { p.stabilization->strength = strength; });
    correction_.start(EditorModel::refreshDelay, [this] {
        const auto& s = model_.project().stabilization;
        if (s && s->path) model_.setStabCorrection(correct_(*s->path, s->strength));
        model_.visualChanged();
    });
}

// ---- the analysis ---------------------------------------------------------------------------

void StabilizeActions::analyze()
{
    // Takes the spans as they stand now and empties the joined path. A new cancel token and run
    // number keep this run apart from any earlier one.
    setError(std::nullopt);
    model_.setStabilizeProgress(0.0);
    spans_ = model_.project().spans();
    path_ = {};
    cancel_ = CancelToken();
    ++run_;
    analyzeNext(0);
}

void StabilizeActions::analyzeNext(std::size_t index)
{
    // All spans are measured. A project with no spans joins an empty path.
    if (index == spans_.size()) {
        joined(path_);
        return;
    }
    const ClipSpan span = spans_[index];
    const auto facts = model_.clipInfo().find(span.clip.id);
    // A clip that cannot be read cannot be measured, and a path with a hole
    // where it lies would steady its frames by its neighbours' shake.
    if (facts == model_.clipInfo().end()) {
        const std::string& name = span.clip.name.empty() ? span.clip.path : span.clip.name;
        failed("The clip \u201c" + name + "\u201d could not be read.");
        return;
    }
    const SourceVideoInfo info = facts->second;
    // Each span counts as an equal share of the progress. With 4 spans, a fraction of 0.5 in the
    // span at index 2 shows (0.5 + 2) / 4 = 0.625. Reports are dropped once the run is stale or
    // progress has been cleared.
    const double count = static_cast<double>(spans_.size());
    QPointer self(this);
    const std::uint64_t run = run_;
    auto progress = [self, run, index, count](double p) {
        postTo(qApp, [self, run, index, count, p] {
            if (!self || run != self->run_ || !self->model_.stabilizeProgress()) return;
            self->model_.setStabilizeProgress((p + static_cast<double>(index)) / count);
        });
    };
    // The work function and cancel token go into the task by value, so the worker reads no
    // members.
    startOn(worker_, [self, run, index, span, info, progress, work = analyze_, cancel = cancel_] {
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        std::optional<CameraPath> path;
        std::string failure;
        try {
            path = work(span.clip.path, info, progress, cancel);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        postTo(qApp, [self, run, index, span, path = std::move(path), failure] {
            // Results of a run replaced by a newer analysis, or of a destroyed object, are
            // ignored.
            if (!self || run != self->run_) return;
            if (!path) {
                self->failed(failure);
                return;
            }
            // Each clip continues from where the previous one ended.
            CameraPath& all = self->path_;
            // Shifts each clip's path so that its first point meets the previous end. If the
            // joined path ends at x 12 and the clip starts at x 3, every x of that clip gains 9.
            // Times gain span.start, so they land on the output timeline.
            const double lastX = all.x.empty() ? 0 : all.x.back();
            const double lastY = all.y.empty() ? 0 : all.y.back();
            const double firstX = path->x.empty() ? 0 : path->x.front();
            const double firstY = path->y.empty() ? 0 : path->y.front();
            for (std::size_t i = 0; i < path->t.size(); ++i) {
                all.t.push_back(path->t[i] + span.start);
                all.x.push_back(path->x[i] + (lastX - firstX));
                all.y.push_back(path->y[i] + (lastY - firstY));
            }
            self->analyzeNext(index + 1);
        });
    });
}

void StabilizeActions::joined(CameraPath path)
{
    // The path is stored only when settings exist; the correction then falls back to
    // defaultStrength. Clearing progress ends the run, both for setStabilize and for late progress
    // reports.
    if (model_.project().stabilization) model_.updateProject([&](Project& p) { p.stabilization->path = path; });
    const auto& s = model_.project().stabilization;
    model_.setStabCorrection(correct_(path, s ? s->strength : defaultStrength));
    model_.setStabilizeProgress(std::nullopt);
    model_.visualChanged();
}

void StabilizeActions::failed(const std::string& reason)
{
    // Turning stabilization off stops resume from starting the failed analysis again at once.
    if (model_.project().stabilization) model_.updateProject([](Project& p) { p.stabilization->enabled = false; });
    setError("Stabilization failed: " + reason);
    model_.setStabilizeProgress(std::nullopt);
    model_.visualChanged();
}

}  // namespace vt
