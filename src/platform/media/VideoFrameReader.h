#pragma once
// Decodes the video track of a file that a player shows into 8-bit BGRA
// pictures (the byte order of a little-endian ARGB32 image), or HDR ones
// deep (see HighRange), optionally scaled down, each read with its own
// colour matrix and range and shown at its displayed shape (pixels that are
// not square are made so).
// Frames are found frame-exactly by time: the frame on screen at a time is the last one
// that starts at or before it. Reading forward decodes on; a time behind the
// last one, or well past the next keyframe, seeks to the keyframe before it
// first.
// Pictures come out as stored, not turned upright. Not thread-safe: one
// reader per thread.

#include "platform/media/FrameBlocks.h"
#include "platform/media/PictureSignal.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace vt::media {

// Grows without zeroing what it adds: picture bytes are all written by the
// converter right after, and zeroing a frame first costs a pass over it.
// Frame-sized blocks come from FrameBlocks, which keeps them for the next
// picture while an export runs.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(FrameBlocks::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FrameBlocks::give(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PictureBytes = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

struct VideoFrame {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;  // a little more than the pixels of a row need
    PictureBytes pixels;   // height × bytesPerLine bytes: BGRA, or RGBA of 16 bits when deep
    double time = 0;                   // seconds in the file where the frame starts
    bool opaque = true;                // the track has no alpha: every alpha value is the largest
    bool deep = false;                 // 16-bit little-endian R G B A (QImage's RGBA64 layout)
    PictureSignal signal = PictureSignal::standard;  // what the values mean
};

// What becomes of HDR (HLG or PQ) pictures.
enum class HighRange {
    toStandard,  // brought into standard range, 8-bit BGRA like every other picture
    kept,        // as coded: deep pictures in their own signal and BT.2020 primaries
};

// How a reader decodes on the way to a frame.
enum class ReadPace {
    // Every frame that may be the one on screen is decoded.
    exact,
    // For a picture shown while playing in real time: as exact, except that
    // a frame an earlier catch-up left undecoded is not decoded again (that
    // would seek back a whole group of pictures); the one before stands in.
    playing,
    // For a player fallen behind its clock: from here on, frames that
    // nothing refers to are left undecoded, so decoding costs a fraction and
    // catches up; the frame given may be a few before the one on screen.
    catchingUp,
};

class VideoFrameReader {
public:
    // Frames are scaled down, aspect kept, so that neither side exceeds
    // maxWidth × maxHeight (0 × 0 keeps the displayed size). With a limit
    // the pictures are taken to be for the screen, and libswscale's quicker
    // rounding (a few levels off on saturated colours) serves; without one
    // they are rounded to the nearest level. Throws MediaError when the file
    // cannot be opened or its video cannot be decoded.
    explicit VideoFrameReader(const std::filesystem::path& file, int maxWidth = 0, int maxHeight = 0,
                              HighRange highRange = HighRange::toStandard);
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader&) = delete;
    VideoFrameReader& operator=(const VideoFrameReader&) = delete;

    // The frame on screen at `time` (file seconds); the first frame for a
    // time before it. With a tolerance, the first decoded frame that starts
    // within `tolerance` of the time is taken instead, which saves decoding.
    // Nothing past the end of the last frame or when decoding fails.
    std::optional<VideoFrame> frameAt(double time, double tolerance = 0, ReadPace pace = ReadPace::exact);

    // What reading has cost so far: seeks made (the first read seeks too)
    // and pictures decoded (those skipped undecoded not counted), and the
    // threads the decoder works on.
    struct Work {
        std::int64_t seeks = 0;
        std::int64_t decoded = 0;
        int threads = 0;
    };
    Work work() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vt::media
