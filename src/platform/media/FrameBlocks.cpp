#include "platform/media/FrameBlocks.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace vt::media::FrameBlocks {

namespace {

// At most as many blocks as frames are ever in flight at once; this bounds
// a pool that something let grow past that.
constexpr std::size_t kMostKept = 32;

struct Pool {
    std::mutex lock;
    int keepers = 0;
    std::vector<std::pair<void*, std::size_t>> kept;  // block, bytes
};

Pool& pool()
{
    static Pool made;
    return made;
}

void freeBlock(void* block) noexcept { ::operator delete(block); }

}  // namespace

void* take(std::size_t bytes)
{
    if (bytes >= kFrameSized) {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        const auto found = std::find_if(p.kept.begin(), p.kept.end(), [&](const auto& k) { return k.second == bytes; });
        if (found != p.kept.end()) {
            void* block = found->first;
            p.kept.erase(found);
            return block;
        }
    }
    return ::operator new(bytes);
}

void give(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (bytes >= kFrameSized) {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        // keep() made the room, so keeping never allocates here.
        if (p.keepers > 0 && p.kept.size() < p.kept.capacity()) {
            p.kept.emplace_back(block, bytes);
            return;
        }
    }
    freeBlock(block);
}

void keep()
{
    Pool& p = pool();
    const std::lock_guard guard(p.lock);
    ++p.keepers;
    p.kept.reserve(kMostKept);
}

void release() noexcept
{
    std::vector<std::pair<void*, std::size_t>> freed;
    {
        Pool& p = pool();
        const std::lock_guard guard(p.lock);
        if (--p.keepers > 0) return;
        freed.swap(p.kept);
    }
    for (const auto& [block, bytes] : freed) freeBlock(block);
}

}  // namespace vt::media::FrameBlocks
