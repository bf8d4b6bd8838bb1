/*
 * Finds short clips in a project's source video and lets the user preview, choose and create them.
 * Each slow job (the loudness read, the clip search, each thumbnail) runs on a detached thread
 * through inBackground, whose returned closure is posted to the application's thread and dropped
 * once the picker is destroyed. A generation counter lets only the newest find's clips land, and
 * the loudness curve is read once and reused by later finds. Thumbnails are made one at a time
 * from a queue. Creating and leaving go through the injected services; a service left empty makes
 * its step do nothing.
 */
#include "text/ShortsPicker.h"

#include "audio/Waveform.h"
#include "platform/HandedOver.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <thread>

namespace vt {
namespace {

// Example: scores 80, 40, 60, 90 choose the first and third clips; the fourth is never looked at.
// Scores 30 and 20 choose none, so the first clip alone is chosen.
constexpr int kChoiceFrom = 3;      // the default choice looks at the first three
constexpr int kChoiceScore = 49;    // and takes those scoring above this

}  // namespace

// Fills only the loudness service; frame, create and leave stay empty, so these defaults give no
// thumbnails and Create, Back and Edit whole video do nothing.
ShortsPicker::Services ShortsPicker::defaultServices()
{
    Services s;
    s.peaks = [](const std::string& path) { return Waveform::peaks(path); };
    return s;
}

ShortsPicker::ShortsPicker(Project source, std::shared_ptr<ClipPlayer> player, Services services, QObject* parent)
    : QObject(parent), source_(std::move(source)), services_(std::move(services)),
      preview_(std::make_unique<ClipPreview>(std::move(player)))
{
}

// The flag is shared with every job still running; clearing it makes their posted closures skip
// the picker instead of touching freed memory.
ShortsPicker::~ShortsPicker() { *alive_ = false; }

// `work` runs off the main thread and must not touch the picker; only the closure it returns does,
// on the application's thread, and an empty closure is skipped.
void ShortsPicker::inBackground(std::function<std::function<void(ShortsPicker&)>()> work)
{
    std::thread([alive = alive_, self = this, work = std::move(work)] {
        auto then = work();
        postTo(QCoreApplication::instance(), [alive, self, then = std::move(then)] {
            if (*alive && then) then(*self);
        });
    }).detach();
}

void ShortsPicker::setFinding(bool value)
{
    if (finding_ == value) return;
    finding_ = value;
    emit findingChanged();
}

void ShortsPicker::setCreating(bool value)
{
    if (creating_ == value) return;
    creating_ = value;
    emit creatingChanged();
}

void ShortsPicker::start()
{
    preview_->load(source_.videoPath);
    find();
}

void ShortsPicker::setLength(ClipFinder::Length length)
{
    if (length_ == length) return;
    length_ = length;
    emit lengthChanged();
    find();
}

void ShortsPicker::find()
{
    setFinding(true);
    wantedThumbs_.clear();
    preview_->player().pause();
    preview_->setPlaying(false);
    // Every find takes a new number; results carrying an older number are dropped in found().
    const std::uint64_t generation = ++generation_;
    // The curve is read once per picker. Finds made while the read is under way only raise the
    // generation.
    if (loudness_ || loudnessAsked_) {
        if (loudness_) runFinder(generation);
        return;  // the loudness read under way runs the newest find when it lands
    }
    loudnessAsked_ = true;
    inBackground([peaks = services_.peaks, path = source_.videoPath]() -> std::function<void(ShortsPicker&)> {
        // With no loudness service the finder gets an empty curve.
        std::vector<float> curve = peaks ? peaks(path) : std::vector<float>{};
        return [curve = std::move(curve)](ShortsPicker& picker) mutable {
            picker.loudness_ = std::move(curve);
            // Uses the current generation, not the one of the find that asked, so only the latest
            // request is run.
            picker.runFinder(picker.generation_);
        };
    });
}

void ShortsPicker::runFinder(std::uint64_t generation)
{
    // Copies everything it needs so that the worker thread reads no picker state. Requires
    // loudness_ to be set.
    inBackground([words = source_.words, length = length_, loudness = *loudness_, end = source_.sourceDuration,
                  generation]() -> std::function<void(ShortsPicker&)> {
        // A duration of 0 or less leaves the media end unbounded.
        const double mediaEnd = end > 0 ? end : std::numeric_limits<double>::infinity();
        auto clips = ClipFinder::find(words, length, loudness, ClipFinder::maxClips, mediaEnd);
        return [generation, clips = std::move(clips)](ShortsPicker& picker) mutable { picker.found(generation, std::move(clips)); };
    });
}

std::set<std::string> ShortsPicker::defaultChoice(const std::vector<ClipFinder::Clip>& found)
{
    std::set<std::string> chosen;
    for (std::size_t i = 0; i < std::min<std::size_t>(kChoiceFrom, found.size()); ++i)
        if (found[i].score > kChoiceScore) chosen.insert(found[i].id());
    if (chosen.empty() && !found.empty()) chosen.insert(found.front().id());
    return chosen;
}

void ShortsPicker::found(std::uint64_t generation, std::vector<ClipFinder::Clip> clips)
{
    // The finding flag stays on, since the newer find will land later.
    if (generation != generation_) return;  // a newer find owns the screen
    clips_ = std::move(clips);
    emit clipsChanged();
    chosen_ = defaultChoice(clips_);
    emit chosenChanged();
    current_ = clips_.empty() ? std::nullopt : std::optional(clips_.front());
    if (current_) preview_->cue(*current_);
    emit currentChanged();
    setFinding(false);
    loadThumbnails(clips_);
}

void ShortsPicker::loadThumbnails(const std::vector<ClipFinder::Clip>& clips)
{
    if (!services_.frame) return;
    for (const ClipFinder::Clip& clip : clips)
        if (!thumbs_.contains(clip.id())) wantedThumbs_.emplace_back(clip.id(), std::min(clip.start + thumbnailDelay, clip.end));
    nextThumbnail();
}

void ShortsPicker::nextThumbnail()
{
    // At most one picture is made at a time.
    if (makingThumb_) return;  // the one being made starts the next when it lands
    while (!wantedThumbs_.empty() && thumbs_.contains(wantedThumbs_.front().first)) wantedThumbs_.pop_front();
    if (wantedThumbs_.empty()) return;
    const std::string id = wantedThumbs_.front().first;
    const double at = wantedThumbs_.front().second;
    wantedThumbs_.pop_front();
    makingThumb_ = true;
    inBackground([frame = services_.frame, path = source_.videoPath, id, at]() -> std::function<void(ShortsPicker&)> {
        std::optional<QImage> image = frame(path, at, thumbnailSide);
        return [id, image = std::move(image)](ShortsPicker& picker) {
            // Cleared whatever the outcome, so a failed picture does not stop the queue.
            picker.makingThumb_ = false;
            // A picture that cannot be made leaves the card on its placeholder.
            if (image && !picker.thumbs_.contains(id)) {
                picker.thumbs_[id] = *image;
                emit picker.thumbsChanged();
            }
            // Continues the chain with the next queued picture.
            picker.nextThumbnail();
        };
    });
}

void ShortsPicker::select(const ClipFinder::Clip& clip)
{
    current_ = clip;
    emit currentChanged();
    preview_->cue(clip);
    preview_->player().play();
    preview_->setPlaying(true);
}

void ShortsPicker::toggleChosen(const std::string& id)
{
    // erase returns 0 when the id was not chosen, so the id is then added: a toggle.
    if (!chosen_.erase(id)) chosen_.insert(id);
    emit chosenChanged();
}

std::vector<ClipFinder::Clip> ShortsPicker::picked() const
{
    std::vector<ClipFinder::Clip> out;
    // Kept in the finder's order, not in the set's sorted order of ids.
    for (const ClipFinder::Clip& clip : clips_)
        if (chosen_.contains(clip.id())) out.push_back(clip);
    return out;
}

void ShortsPicker::create()
{
    // One Create at a time: a second press would make every project twice.
    if (creating_ || chosen_.empty()) return;
    const std::vector<ClipFinder::Clip> clips = picked();
    setCreating(true);
    preview_->stop();
    if (!services_.create) return;
    // The done callback can arrive after the picker is gone, hence the alive check.
    services_.create(clips, source_, [alive = alive_, self = this] {
        if (*alive) self->setCreating(false);
    });
}

void ShortsPicker::back()
{
    if (creating_) return;
    preview_->stop();
    // Leaving with no project means going back; editWholeVideo passes the source project instead.
    if (services_.leave) services_.leave(std::nullopt);
}

void ShortsPicker::editWholeVideo()
{
    if (creating_) return;
    if (services_.leave) services_.leave(source_);
}

void ShortsPicker::stop() { preview_->stop(); }

}  // namespace vt
