/*
 * Plays one source video file on its own. load builds, on a detached thread, a one-clip
 * composition of the whole file and posts the resulting player item back to the main thread, where
 * it goes into the player engine. Play, pause and seek asked for before the item arrives are kept
 * in wantedRate_ and wantedTime_ and applied when it is installed, and ready_ tells whether the
 * engine holds it. A generation number, raised by load and unload, drops a result whose load has
 * been superseded.
 */
#include "editor/SourcePlayer.h"

#include "video/CompositionBuilder.h"
#include "video/MediaLoading.h"
#include "platform/HandedOver.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <thread>

namespace vt {
namespace {

// Runs on the loading thread. It reads the file's facts and builds a composition of one clip
// spanning the whole file, with one plan segment from 0 to the duration placed at output 0.
// Whatever reading or building throws reaches load, which catches it.
std::shared_ptr<PlayerItem> sourceItem(const std::string& path, QSize shownSize)
{
    const SourceVideoInfo info = MediaLoading::loadSourceVideoInfo(path);
    BuildRequest request;
    request.clips.push_back({Uuid::random(), path, 0, info.duration, info, std::nullopt, 1});
    request.plan.segments.push_back({0, info.duration, 0});
    BuildResult built = CompositionBuilder::build(request);

    // The picture as it shows upright; the player fits it into the shown size.
    const bool turned = std::abs(info.transform.b) > std::abs(info.transform.a);
    // A transform whose b term outweighs its a term turns the picture a quarter turn, so width and
    // height swap. For example, a 1920×1080 recording stored turned gets a 1080×1920 render size.
    const double w = turned ? info.naturalHeight : info.naturalWidth;
    const double h = turned ? info.naturalWidth : info.naturalHeight;
    RenderSnapshot snap;
    snap.captionsVisible = false;
    snap.plan = request.plan;
    snap.reframe = ReframeMode::center;
    snap.renderSize = {w, h};
    return PlayerEngine::item(std::move(built), std::make_shared<RenderState>(std::move(snap)), info.fps, shownSize);
}

}  // namespace

SourcePlayer::SourcePlayer(QSize shownSize, bool useSoundDevice, QObject* parent)
    : QObject(parent), shownSize_(shownSize), player_(useSoundDevice, this)
{
}

SourcePlayer::~SourcePlayer() = default;

void SourcePlayer::load(const std::string& path)
{
    // A second load is ignored until unload, whatever path it names.
    if (loaded_) return;
    loaded_ = true;
    const std::uint64_t generation = ++generation_;
    QPointer<SourcePlayer> self(this);
    std::thread([self, generation, path, size = shownSize_] {
        std::shared_ptr<PlayerItem> item;
        try {
            item = sourceItem(path, size);
        } catch (const std::exception&) {
            // An unreadable video leaves the preview black.
        }
        postTo(QCoreApplication::instance(), [self, generation, item = std::move(item)] {
            // Drops a result when unload came after this load or the player is gone.
            if (!self || generation != self->generation_) return;
            if (item) {
                self->player_->replaceItem(item);
                // The seek and rate asked for while loading take effect only now.
                self->player_->seek(self->wantedTime_);
                self->player_->setRate(self->wantedRate_);
                self->ready_ = true;
            }
            // Sent even when reading failed, so views learn that loading ended with ready still
            // false.
            emit self->readyChanged();
        });
    }).detach();
}

void SourcePlayer::unload()
{
    // Raising the generation makes a load still in flight drop its result.
    ++generation_;
    loaded_ = false;
    ready_ = false;
    wantedRate_ = 0;
    player_->replaceItem(nullptr);
}

void SourcePlayer::play()
{
    wantedRate_ = 1;
    if (ready_) player_->setRate(1);
}

void SourcePlayer::pause()
{
    wantedRate_ = 0;
    player_->setRate(0);
}

void SourcePlayer::seek(double seconds)
{
    wantedTime_ = seconds;
    if (ready_) player_->seek(seconds);
}

// Before the item is ready, this reports the time a seek asked for.
double SourcePlayer::currentTime() const { return ready_ ? player_->currentTime() : wantedTime_; }

QImage SourcePlayer::frame() { return ready_ ? player_->currentFrame() : QImage(); }

}  // namespace vt
