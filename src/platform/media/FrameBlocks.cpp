#include "platform/media/FrameBlocks.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace vt::media::FrameBlocks {

namespace {

// The pool holds no more blocks than were ever in use at once, and never
// more than this: a size nobody asks for any more (pictures of another
// source, or of the preview, let go while an export runs) waits in it only
// until the export ends.
constexpr std::size_t kMostKept = 32;
constexpr std::size_t kMostKeptBytes = std::size_t(1) << 30;

struct Pool {
    std::mutex lock;
    int keepers = 0;
    std::size_t keptBytes = 0;
    std::vector<std::pair<void*, std::size_t>> kept;  // block, bytes
};

// Never destroyed: a picture may be let go while the program exits.
Pool& pool()
{
    static Pool* made = new Pool;
    return *made;
}

}  // namespace

void* take(std::size_t bytes)
{
    if (kPooled && bytes >= kFrameSized) {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        const auto found = std::find_if(p.kept.begin(), p.kept.end(), [&](const auto& k) { return k.second == bytes; });
        if (found != p.kept.end()) {
            void* block = found->first;
            p.kept.erase(found);
            p.keptBytes -= bytes;
            return block;
        }
    }
    return ::operator new(bytes);
}

void give(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (kPooled && bytes >= kFrameSized) {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        // keep() made the room, so keeping never allocates here.
        if (p.keepers > 0 && p.kept.size() < p.kept.capacity() && p.keptBytes + bytes <= kMostKeptBytes) {
            p.kept.emplace_back(block, bytes);
            p.keptBytes += bytes;
            return;
        }
    }
    ::operator delete(block);
}

void keep()
{
    Pool& p = pool();
    const std::lock_guard guard(p.lock);
    p.kept.reserve(kMostKept);
    ++p.keepers;
}

void release() noexcept
{
    std::vector<std::pair<void*, std::size_t>> freed;
    {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        if (--p.keepers > 0) return;
        freed.swap(p.kept);
        p.keptBytes = 0;
    }
    for (const auto& [block, bytes] : freed) ::operator delete(block);
}

}  // namespace vt::media::FrameBlocks
