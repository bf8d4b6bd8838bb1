#include "editor/PlayerEngine.h"

#include "editor/SoundOutput.h"
#include "video/CompositionVideo.h"
#include "video/Compositor.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The longest side sources are decoded at so that none is enlarged to fill
// a picture `composed` large: each upright picture scaled to cover it (the
// reframe fills the frame), never above its stored size. A clip cropped or
// zoomed by its adjustment shows a little softer, as the preview may.
int decodeEdge(const std::vector<SourceVideoInfo>& sources, QSize composed)
{
    int edge = 0;
    for (const SourceVideoInfo& info : sources) {
        const QSize upright = CompositionPicture::uprightSize(info);
        if (upright.isEmpty()) continue;
        const double cover = std::min(1.0, std::max(double(composed.width()) / upright.width(),
                                                    double(composed.height()) / upright.height()));
        edge = std::max(edge, int(std::ceil(cover * std::max(upright.width(), upright.height()))));
    }
    return edge;
}

}  // namespace

PlayerEngine::PlayerEngine(bool useSoundDevice, QObject* owner)
    : player_(std::make_unique<Player>(SoundOutput::format)),
      sound_(std::make_unique<SoundOutput>(*player_, useSoundDevice, owner))
{
}

PlayerEngine::~PlayerEngine() = default;

std::shared_ptr<PlayerItem> PlayerEngine::item(BuildResult built, std::shared_ptr<RenderState> state, double fps, QSize shown)
{
    PlayerItem item;
    item.composition = std::move(built.composition);
    item.audioMix = std::move(built.audioMix);
    item.clipTracks = std::move(built.clipTracks);
    item.state = std::move(state);
    item.duration = built.outputLength;
    item.fps = fps;
    return shownAt(item, shown);
}

std::shared_ptr<PlayerItem> PlayerEngine::shownAt(const PlayerItem& item, QSize shown)
{
    auto sized = std::make_shared<PlayerItem>(item);
    sized->frameSize = shown;
    const RenderSnapshot& snap = *item.state->load();
    const QSize full = Compositor::frameSize(snap);
    QSize composed = shown.isEmpty() ? full : full.scaled(shown, Qt::KeepAspectRatio).boundedTo(full);
    std::vector<SourceVideoInfo> sources;
    for (const ClipTrack& clip : item.clipTracks) sources.push_back(clip.info);
    for (const BRollPlacement& p : snap.broll)
        if (p.source) sources.push_back(*p.source);
    sized->decodeEdge = decodeEdge(sources, composed);
    return sized;
}

void PlayerEngine::setMuted(bool muted) { sound_->setMuted(muted); }

}  // namespace vt
