/*
 * Keeps caption-look previews, drawn on a thread pool, and colour-look previews, handed in by the
 * colour panel; each is stored only if its cache's generation counter is still the one it started
 * under. ensurePreview records a cancel flag under the key in drawing_, copies its inputs into a
 * pool task that renders unless cancelled, and posts the result back to the owner's thread. There
 * storeStylePreview ends the key's wait and keeps the picture. Clearing a cache bumps its counter,
 * and clearing the style cache also sets every pending cancel flag.
 */
#include "video/StylePreviewCache.h"

#include "video/StylePreview.h"
#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vt {

StylePreviewCache::StylePreviewCache(QObject* parent) : QObject(parent) { sizeByUsableCores(pool_); }

// Waits for every pool task to finish before the pool goes away; results already posted are
// dropped through the QPointer check once the cache is gone.
StylePreviewCache::~StylePreviewCache() { pool_.waitForDone(); }

QSizeF StylePreviewCache::pictureSize(OutputAspect aspect)
{
    switch (aspect) {
    case OutputAspect::vertical: return {270, 480};
    case OutputAspect::portrait: return {270, 337.5};
    case OutputAspect::square: return {270, 270};
    case OutputAspect::landscape: return {480, 270};
    }
    // An enum value outside the listed cases falls back to the vertical size.
    return {270, 480};
}

std::string StylePreviewCache::previewKey(const CaptionStyle& style, std::string_view captionScript)
{
    // For example, id "bold", hash 123 and script "latin" give "bold|123|latin", so a style whose
    // hash differs gets its own entry.
    return style.id + "|" + std::to_string(std::hash<CaptionStyle>{}(style)) + "|" + std::string(captionScript);
}

void StylePreviewCache::ensurePreview(const CaptionStyle& style, const std::string& key, const QImage& poster,
                                      const Project& project)
{
    if (stylePreviews_.count(key) || drawing_.count(key) || poster.isNull()) return;
    const QSizeF points = pictureSize(project.aspect);
    const QSize size(static_cast<int>(std::lround(points.width())), static_cast<int>(std::lround(points.height())));
    // Without a face track the framing centres on the middle of the picture.
    const Point focus = project.faceTrack ? project.faceTrack->center(project.posterTime) : Point{0.5, 0.5};
    // Taken now and compared on return, so a drawing that started before a clear is not stored.
    const std::uint64_t generation = styleGeneration_;
    // Shared by the worker and the owner: the worker reads it before rendering, and the owner
    // reads it before storing.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    drawing_[key] = cancelled;
    // Lets the posted call tell whether the cache was destroyed while the drawing ran.
    QPointer<StylePreviewCache> self(this);
    startOn(pool_, [self, style, key, poster, size, reframe = project.reframe, focus, generation, cancelled] {
        ThreadPriority::lowerTo(ThreadPriority::Rank::background);
        std::optional<QImage> picture;
        // A drawing cancelled before it starts yields no picture, so storing it only ends the
        // key's wait.
        if (!*cancelled) picture = StylePreview::render(style, poster, size, reframe, focus);
        postTo(
            self.data(),
            [self, key, picture = std::move(picture), generation, cancelled] {
                if (self) self->storeStylePreview(key, picture, generation, cancelled);
            });
    });
}

void StylePreviewCache::cancelPreview(const std::string& key)
{
    const auto found = drawing_.find(key);
    if (found == drawing_.end()) return;
    *found->second = true;
    drawing_.erase(found);
}

void StylePreviewCache::cancelDrawings()
{
    for (auto& [key, cancelled] : drawing_) *cancelled = true;
    drawing_.clear();
}

void StylePreviewCache::storeStylePreview(const std::string& key, const std::optional<QImage>& picture,
                                          std::uint64_t generation, const std::shared_ptr<std::atomic<bool>>& cancelled)
{
    // Only the drawing the key still waits for may end its wait.
    const auto found = drawing_.find(key);
    // Compares flag identity, so a stale drawing finishing after a newer one for the same key
    // started leaves the newer entry in place.
    if (found != drawing_.end() && found->second == cancelled) drawing_.erase(found);
    if (*cancelled || generation != styleGeneration_ || !picture) return;
    stylePreviews_[key] = *picture;
    emit stylePreviewsChanged();
}

void StylePreviewCache::storeLookPreview(const std::string& lookID, const QImage& picture, std::uint64_t generation)
{
    if (generation != lookGeneration_) return;
    lookPreviews_[lookID] = picture;
    emit lookPreviewsChanged();
}

void StylePreviewCache::clearStylePreviews()
{
    ++styleGeneration_;
    cancelDrawings();
    // Signals only when pictures were actually removed.
    if (stylePreviews_.empty()) return;
    stylePreviews_.clear();
    emit stylePreviewsChanged();
}

void StylePreviewCache::clearAll()
{
    clearStylePreviews();
    // storeLookPreview will now reject pictures the colour panel began drawing before this clear.
    ++lookGeneration_;
    if (lookPreviews_.empty()) return;
    lookPreviews_.clear();
    emit lookPreviewsChanged();
}

void StylePreviewCache::waitForDrawings() { pool_.waitForDone(); }

}  // namespace vt
