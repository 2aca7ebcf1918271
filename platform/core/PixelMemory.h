#pragma once

#include <cstddef>

namespace core {

// The memory of a large picture. The first touch of fresh memory costs a page fault per page:
// for a 4096 × 4096 picture on 4 KiB pages, 16384 of them, which take longer than decoding its
// pixels. Huge pages cut that to 32; they need memory aligned to their size.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A block of at least `bytes` (`kHugePage` or more), aligned to a huge page. Its contents are
// undefined. Each page comes when it is first written: the kernel clears it then, and leaves it
// in the cache for the writes that follow. Throws std::bad_alloc when the system has no room.
void* AllocatePixelMemory(std::size_t bytes);

// Lays in at once all the pages of `block` (from AllocatePixelMemory, `bytes` as asked for),
// for a picture that is about to be written all over by stores that bypass the cache.
void LayInPixelMemory(void* block, std::size_t bytes) noexcept;

// Gives the block back at once: nothing of a picture that is gone stays in use.
void FreePixelMemory(void* block, std::size_t bytes) noexcept;

}  // namespace core
