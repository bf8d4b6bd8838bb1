#include "export/FramePipeline.h"

#include "platform/UsableCores.h"
#include "platform/media/FrameBlocks.h"
#include "platform/media/MediaError.h"

#include <malloc.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <utility>

namespace vt {

namespace {

media::FrameView viewOf(QImage& image, bool hdr)
{
    if (image.isNull()) throw media::MediaError("Couldn't read the composed video.");
    if (hdr) {
        if (image.format() != QImage::Format_RGBA64 && image.format() != QImage::Format_RGBX64 &&
            image.format() != QImage::Format_RGBA64_Premultiplied)
            image = image.convertToFormat(QImage::Format_RGBX64);
    } else if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32 &&
               image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    return {image.constBits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()),
            hdr ? media::FrameView::Layout::rgba16 : media::FrameView::Layout::bgra8};
}

}  // namespace

struct FramePipeline::Slot {
    double time = 0;
    ComposedVideo::Composing composing;  // taken by the worker that runs it
    std::promise<media::EncoderPicture> done;
    std::future<media::EncoderPicture> picture = done.get_future();
};

FramePipeline::FramePipeline(ComposedVideo& video, const Plan& plan, const media::MediaWriter& writer) : plan_(plan)
{
    plan_.workers = std::max(plan_.workers, 1);
    plan_.depth = std::max(plan_.depth, plan_.workers);
    // Converters are made here so that a writer without video fails at once.
    std::vector<media::PictureConverter> converters;
    for (int i = 0; i < plan_.workers; ++i) converters.push_back(writer.pictureConverter());
    try {
        threads_.emplace_back([this, &video] { read(video); });
        for (auto& converter : converters)
            threads_.emplace_back([this, c = std::move(converter)]() mutable { compose(std::move(c)); });
    } catch (...) {
        stop();
        throw;
    }
}

FramePipeline::~FramePipeline() { stop(); }

void FramePipeline::stop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

std::optional<FramePipeline::Frame> FramePipeline::next()
{
    std::shared_ptr<Slot> slot;
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return !ordered_.empty() || readingDone_; });
        if (ordered_.empty()) return std::nullopt;
        slot = std::move(ordered_.front());
        ordered_.pop_front();
    }
    changed_.notify_all();  // room for the reader
    return Frame{slot->time, slot->picture.get()};
}

void FramePipeline::read(ComposedVideo& video)
{
    for (std::int64_t k = 0; k < plan_.frames; ++k) {
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return stopping_ || std::ssize(ordered_) < plan_.depth; });
            if (stopping_) break;
        }
        auto slot = std::make_shared<Slot>();
        slot->time = static_cast<double>(k) / plan_.fps;
        bool failed = false;
        try {
            slot->composing = video.prepare(slot->time, plan_.size, plan_.hdr);
        } catch (...) {
            // Handed out in its place; nothing after it is read.
            slot->done.set_exception(std::current_exception());
            failed = true;
        }
        {
            std::lock_guard guard(lock_);
            ordered_.push_back(slot);
            if (!failed) waiting_.push_back(slot);
        }
        changed_.notify_all();
        if (failed) break;
    }
    {
        std::lock_guard guard(lock_);
        readingDone_ = true;
    }
    changed_.notify_all();
}

void FramePipeline::compose(media::PictureConverter converter)
{
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            slot = std::move(waiting_.front());
            waiting_.pop_front();
        }
        try {
            // The composed picture is let go before the frame is handed on,
            // so it never outlives its place in the pipeline.
            media::EncoderPicture picture = [&] {
                QImage image = std::exchange(slot->composing, {})();
                return converter.convert(viewOf(image, plan_.hdr));
            }();
            slot->done.set_value(std::move(picture));
        } catch (...) {
            slot->done.set_exception(std::current_exception());
        }
    }
}

namespace {

std::mutex allocatorLock;
int framesKeptBy = 0;  // live FrameSizedBlocksKept

}  // namespace

// Every frame passes through a few frame-sized pictures: the decoded
// source, the framed picture the captions are drawn on, the encoder's copy.
// Left to its defaults, the allocator maps such large blocks afresh or
// trims them off as soon as a few lie free, and each new one is faulted in
// and zeroed page by page again: a tenth more CPU than the encoder alone
// takes, as much as composing itself. Kept in the allocator's pools instead,
// they are reused frame after frame, and the pools hold no more than the
// frames in flight, for as long as an export runs. The decoded sources,
// read on one thread and let go on others, are kept by FrameBlocks: the
// allocator's pools of threads other than the first give whole pieces back
// to the system as soon as they empty.
FramePipeline::FrameSizedBlocksKept::FrameSizedBlocksKept()
{
    {
        const std::lock_guard guard(allocatorLock);
        if (framesKeptBy++ == 0) {
            mallopt(M_MMAP_THRESHOLD, 32 << 20);
            mallopt(M_TRIM_THRESHOLD, 256 << 20);
        }
    }
    media::FrameBlocks::keep();
    malloc_trim(0);
}

// Outside an export the program keeps no frames in flight, and pools that
// stayed would hold an export's worth of frames for as long as it runs. Once
// set, the allocator no longer moves its thresholds by itself, so they are
// given here rather than left where the last export put them: blocks from
// 1 MB up (the frames of every export size) are mapped afresh and unmapped
// when freed, smaller ones pooled as before, and a free end above 2 MB
// (twice that, as the allocator pairs them when it moves them itself) is
// handed back at once.
FramePipeline::FrameSizedBlocksKept::~FrameSizedBlocksKept()
{
    {
        const std::lock_guard guard(allocatorLock);
        if (--framesKeptBy == 0) {
            mallopt(M_MMAP_THRESHOLD, 1 << 20);
            mallopt(M_TRIM_THRESHOLD, 2 << 20);
        }
    }
    media::FrameBlocks::release();
    malloc_trim(0);
}

int FramePipeline::defaultWorkers() { return std::clamp(static_cast<int>(usableCores()) / 2, 1, 4); }

int FramePipeline::depthFor(int workers) { return std::max(workers, 1) + 1; }

}  // namespace vt
