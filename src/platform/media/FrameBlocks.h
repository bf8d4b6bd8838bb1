#pragma once
// Frame-sized blocks of picture bytes, kept for the next picture of their
// size while an export runs.
//
// An export reads its sources on one thread and lets the pictures go on
// others. The allocator returns a freed block to the reading thread's own
// pool, but for a thread other than the program's first those pools are
// mapped in pieces of 64 MB: a few deep frames fill one, and as pictures
// come and go whole pieces are unmapped and mapped again, so each new
// picture is faulted in page by page. Kept here instead, a block lives from
// its first picture to the export's end.
//
// Thread-safe.

#include "platform/Sanitizers.h"

#include <cstddef>

namespace vt::media::FrameBlocks {

// Blocks of this many bytes and more are kept; smaller ones are left to
// the allocator, whose pools serve them well.
inline constexpr std::size_t kFrameSized = std::size_t(1) << 20;

// Whether blocks are kept at all. Under a sanitizer its own allocator takes
// them: a picture used after it was let go is then still caught, where a
// kept block would hide it.
#if defined(VT_ADDRESS_SANITIZER) || defined(VT_THREAD_SANITIZER)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

// A block of `bytes` bytes: a kept one of that size when there is one.
void* take(std::size_t bytes);
// Gives back a block from take(): kept while anyone keeps blocks, freed
// otherwise.
void give(void* block, std::size_t bytes) noexcept;

// Counted, as exports may overlap: from the first keep() blocks given back
// are kept, and the release() that ends the last keep() frees them all.
void keep();
void release() noexcept;

}  // namespace vt::media::FrameBlocks
