/*
 * Carries out the colour commands on the editor model: the project grade and the per-item
 * adjustments. Every grade write goes through store, which updates the project and then signals a
 * visual change. Auto-enhance samples frames, either through the model's framesAtSource or, for
 * video overlays, through the overlay reader on the worker pool. It runs the automatic grader on
 * those frames on the main thread. Look previews are drawn on the pool from the poster frame and
 * tagged with generation_, so a result from an older generation is dropped when it arrives.
 * drawing_ keeps a second job for the same look from starting, and the callbacks hold a QPointer
 * so they do nothing once this object is gone.
 */
#include "editor/GradeActions.h"

#include "editor/ClipMediaService.h"
#include "video/Compositor.h"
#include "video/effects/ColorGrader.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vt {

namespace {

// The largest side of every sampled frame, both from the model and from overlay reads.
constexpr int analysisSize = 480;

// The default overlay reader, run on a worker thread. Frames that cannot be read are left out, so
// fewer pictures than times can come back, each fitted within 480 by 480.
std::vector<QImage> readOverlayFrames(const std::string& path, const std::vector<double>& times)
{
    ClipMediaService media;
    std::vector<QImage> out;
    for (double t : times)
        if (auto picture = media.frame(path, t)) out.push_back(picture->scaled(analysisSize, analysisSize, Qt::KeepAspectRatio));
    return out;
}

// Leaves out frames whose image is null.
std::vector<QImage> pictures(const std::vector<Filmstrip::Frame>& frames)
{
    std::vector<QImage> out;
    for (const auto& f : frames)
        if (!f.image.isNull()) out.push_back(f.image);
    return out;
}

}  // namespace

// An empty reader falls back to the media reader. On a poster change, jobs already running are
// disowned and generation_ is bumped, but the cached previews_ are kept, so ensureLookPreview
// still skips looks that already have a picture.
GradeActions::GradeActions(EditorModel& model, OverlayFrames overlayFrames, QObject* parent)
    : QObject(parent), model_(model), overlayFrames_(overlayFrames ? std::move(overlayFrames) : OverlayFrames(readOverlayFrames))
{
    sizeByUsableCores(worker_);
    connect(&model_, &EditorModel::lookPreviewsOutdated, this, &GradeActions::outdatePreviews);
    connect(&model_, &EditorModel::posterFrameChanged, this, [this] { drawing_.clear(); ++generation_; emit lookPreviewsChanged(); });
    // lastAuto_ keeps autoEnhancedChanged from firing on project changes that leave the switch as
    // it was.
    connect(&model_, &EditorModel::projectChanged, this, [this] {
        // Sends the change only when the switch's state moved.
        const bool now = autoEnhanced();
        if (now != lastAuto_) {
            lastAuto_ = now;
            emit autoEnhancedChanged();
        }
    });
}

// The generation is bumped so results still queued are dropped, then the destructor waits for the
// pool's jobs before its members are destroyed.
GradeActions::~GradeActions()
{
    ++generation_;
    worker_.waitForDone();
}

VideoGrade GradeActions::grade() const { return model_.project().grade.value_or(VideoGrade{}); }

void GradeActions::store(VideoGrade grade)
{
    model_.updateProject([&](Project& p) { p.grade = std::move(grade); });
    model_.visualChanged();
}

void GradeActions::setLook(const std::string& lookID)
{
    VideoGrade g = grade();
    g.look = lookID;
    store(std::move(g));
}

void GradeActions::resetGrade()
{
    model_.updateProject([](Project& p) { p.grade.reset(); });
    model_.visualChanged();
}

// All fields are reset in a single store, so there is one project update and one visual change.
void GradeActions::resetGrade(const std::vector<Field>& fields)
{
    VideoGrade g = grade();
    for (Field f : fields) g.*f = 0;
    store(std::move(g));
}

void GradeActions::setField(Field field, double value)
{
    VideoGrade g = grade();
    g.*field = value;
    store(std::move(g));
}

// ---- auto-enhance ---------------------------------------------------------------------

bool GradeActions::autoEnhanced() const { return beforeAuto_ && model_.project().grade == beforeAuto_->result; }

// Off: the base grade returns only if the grade still equals the enhance result; a base of none
// removes the grade. Then the memory is dropped and done runs at once. On: the base is captured
// now, before frames arrive. Frames are sampled at 1/6 to 5/6 of the output length and mapped to
// source time; for example, 60 s samples output times 10, 20, 30, 40 and 50.
void GradeActions::setAutoEnhance(bool on, std::function<void()> done)
{
    if (!on) {
        if (beforeAuto_ && model_.project().grade == beforeAuto_->result)
            model_.updateProject([&](Project& p) { p.grade = beforeAuto_->base; });
        beforeAuto_.reset();
        model_.visualChanged();
        emit autoEnhancedChanged();
        if (done) done();
        return;
    }
    const std::optional<VideoGrade> base = model_.project().grade;
    model_.setAutoBusy(true);
    const double length = model_.plan().outputLength();
    std::vector<double> times;
    for (int k = 1; k <= 5; ++k) times.push_back(model_.plan().sourceTime(length * k / 6));
    QPointer self(this);
    model_.framesAtSource(times, analysisSize, [self, base, done = std::move(done)](std::vector<Filmstrip::Frame> frames) {
        if (!self) return;
        // A plain average of a few small pictures: quick enough for the main thread.
        const VideoGrade result = ColorGrader::autoGrade(pictures(frames), self->grade());
        self->store(result);
        self->model_.setAutoBusy(false);
        // The result is read back from the project, which store has just set, so later comparisons
        // match the stored value exactly.
        if (self->model_.project().grade) self->beforeAuto_ = BeforeAuto{base, *self->model_.project().grade};
        emit self->autoEnhancedChanged();
        if (done) done();
    });
}

// An image overlay is read on the main thread. A video overlay is read on the worker pool at its
// offset, offset + 0.8 and offset + 1.6 s. A clip is sampled at five points of its untrimmed
// source range. When no frames come back, the adjustment is unchanged but done still runs. The
// early returns for items that are not found do not run done.
void GradeActions::autoEnhance(const TimelineItem& item, std::function<void()> done)
{
    const Project& p = model_.project();
    const auto apply = [this, item, done](const std::vector<QImage>& frames) {
        if (!frames.empty()) {
            const VideoGrade result = ColorGrader::autoGrade(frames, model_.adjust(item).grade);
            model_.updateAdjust(item, [&](ItemAdjust& a) { a.grade = result; });
        }
        if (done) done();
    };
    if (item.kind == TimelineItem::Kind::overlay) {
        if (!p.brolls) return;
        const auto it = std::find_if(p.brolls->begin(), p.brolls->end(), [&](const BRoll& b) { return b.id == item.id; });
        if (it == p.brolls->end()) return;
        if (it->isImage) {
            QImage picture(QString::fromStdString(it->path));
            apply(picture.isNull() ? std::vector<QImage>{} : std::vector<QImage>{picture});
            return;
        }
        QPointer self(this);
        startOn(worker_, [self, read = overlayFrames_, path = it->path, offset = it->sourceOffset, apply] {
            auto frames = read(path, {offset, offset + 0.8, offset + 1.6});
            postTo(qApp, [self, frames = std::move(frames), apply] {
                if (self) apply(frames);
            });
        });
        return;
    }
    if (item.kind != TimelineItem::Kind::clip) return;
    const auto spans = p.spans();
    const auto span = std::find_if(spans.begin(), spans.end(), [&](const ClipSpan& s) { return s.clip.id == item.id; });
    if (span == spans.end()) return;
    // Example: start 10, duration 8, trimStart 1, trimEnd 2 give lo 11 and hi 16, so times 11.83,
    // 12.67, 13.5, 14.33 and 15.17. max keeps hi from falling below lo when the trims exceed the
    // duration.
    const double lo = span->start + span->clip.trimStart;
    const double hi = std::max(lo, span->start + span->clip.duration - span->clip.trimEnd);
    std::vector<double> times;
    for (int k = 1; k <= 5; ++k) times.push_back(lo + (hi - lo) * k / 6);
    QPointer self(this);
    model_.framesAtSource(times, analysisSize, [self, apply](std::vector<Filmstrip::Frame> frames) {
        if (self) apply(pictures(frames));
    });
}

void GradeActions::setPreviewLook(std::optional<std::string> lookID)
{
    // An unchanged look sends no visual change.
    if (model_.previewLook() == lookID) return;
    model_.setPreviewLook(std::move(lookID));
    model_.visualChanged();
}

// ---- look previews ---------------------------------------------------------------------

QSize GradeActions::previewSize(OutputAspect aspect)
{
    const Size s = renderSize(aspect);
    // Sizes are truncated to whole pixels; for example, a render size of 1080 by 1920 gives 180 by
    // 320.
    return {static_cast<int>(s.width / 6), static_cast<int>(s.height / 6)};
}

void GradeActions::outdatePreviews()
{
    ++generation_;
    drawing_.clear();
    previews_.clear();
    emit lookPreviewsChanged();
}

// Returns at once when the look is cached, already being drawn, or there is no poster frame. The
// focus is the face track's centre at the poster time, or the middle of the picture. Every reframe
// mode other than fit is drawn as smart.
void GradeActions::ensureLookPreview(const ColorLook& look)
{
    const std::string id(look.id);
    if (previews_.contains(id) || drawing_.contains(id) || !model_.posterFrame()) return;
    const Project& p = model_.project();
    const Point focus = p.faceTrack ? p.faceTrack->center(model_.posterTime()) : Point{0.5, 0.5};
    const ReframeMode mode = p.reframe == ReframeMode::fit ? ReframeMode::fit : ReframeMode::smart;
    drawing_.insert(id);
    QPointer self(this);
    // The generation is captured when the job starts, and the poster is copied into the job.
    startOn(worker_, [self, id, poster = *model_.posterFrame(), size = previewSize(p.aspect), mode, focus, gen = generation_] {
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        VideoGrade only;
        only.look = id;
        only.intensity = 1;
        const QImage fitted = Compositor::reframe(poster, size, mode, focus);
        // The grade holds only this look at full intensity, with every other setting at its
        // default.
        QImage picture = ColorGrader::apply(only, fitted, 0);
        postTo(qApp, [self, id, gen, picture = std::move(picture)] {
            if (!self || gen != self->generation_) return;  // drawn for an older format or framing
            self->drawing_.erase(id);
            // A null picture leaves no cache entry, and because the look is no longer marked as
            // drawing, a later call tries again.
            if (picture.isNull()) return;
            self->previews_[id] = picture;
            emit self->lookPreviewsChanged();
        });
    });
}

}  // namespace vt
